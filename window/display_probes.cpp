/*
 * Tells whether an X11 or Wayland server accepts a connection by opening one and closing it at
 * once, so a variable left over from a dead session gives false. The X11 probe goes through
 * libxcb's whole connection setup, authorization included; the Wayland probe stops once the socket
 * connects and exchanges no message.
 */
#include "display_probes.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {

// Standard error sent nowhere while the object lives.
class QuietStandardError {
 public:
  QuietStandardError() {
    // Text still buffered goes out to the real standard error first.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when the old descriptor was saved, since the destructor could not restore it
    // otherwise.
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// An absolute path as it is, a name inside XDG_RUNTIME_DIR.
QByteArray WaylandSocketPath() {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.startsWith('/')) return name;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  return runtime.isEmpty() ? QByteArray() : runtime + '/' + name;
}

}  // namespace

bool X11DisplayAnswers() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  // libxcb writes a refusing server's reason ("Authorization required, ...")
  // on standard error; a refusal only means that Wayland is tried next.
  const QuietStandardError quiet;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, so the error is asked for separately and the
  // object is released either way.
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

bool WaylandDisplayAnswers() {
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return false;
  const QByteArray path = WaylandSocketPath();
  sockaddr_un address{};
  // A path as long as sun_path is refused too, to keep room for its closing NUL.
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
    return false;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}
