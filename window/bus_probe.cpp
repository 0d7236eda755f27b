#include "bus_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "texte_visible.h"

namespace {

using Clock = std::chrono::steady_clock;

// "unix:path=/run/user/1000/bus,guid=..." -> the socket's address; false for
// another transport.
bool SocketOf(std::string_view address, sockaddr_un& socket, socklen_t& length) {
  // Of several addresses the client tries the first.
  address = address.substr(0, address.find(';'));
  if (!address.starts_with("unix:")) return false;
  bool abstract = false;
  std::string_view path;
  for (std::string_view rest = address.substr(5); !rest.empty();) {
    const std::string_view pair = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    if (pair.starts_with("path=")) path = pair.substr(5);
    if (pair.starts_with("abstract=")) path = pair.substr(9), abstract = true;
  }
  if (path.empty() || path.size() >= sizeof socket.sun_path) return false;
  socket = sockaddr_un{};
  socket.sun_family = AF_UNIX;
  std::memcpy(socket.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
  return true;
}

// Waits for `events` on `fd` until `deadline`.
bool Ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd, events, 0};
    const int n = poll(&wait, 1, static_cast<int>(left.count()));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// The client's first bytes: a NUL, then AUTH EXTERNAL with the user's id in
// hexadecimal digits of its decimal text. The bus answers "OK <guid>" or
// "REJECTED ..."; either is an answer.
bool Authenticates(int fd, Clock::time_point deadline) {
  std::string hello("\0AUTH EXTERNAL ", 15);
  for (const char digit : std::to_string(getuid())) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
    hello += hex;
  }
  hello += "\r\n";
  for (std::size_t sent = 0; sent < hello.size();) {
    if (!Ready(fd, POLLOUT, deadline)) return false;
    const ssize_t n = send(fd, hello.data() + sent, hello.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  while (answer.find("\r\n") == std::string::npos) {
    if (!Ready(fd, POLLIN, deadline)) return false;
    char buffer[256];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n == 0) return false;
    if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer.starts_with("OK ") || answer.starts_with("REJECTED");
}

}  // namespace

std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      address != nullptr && address[0] != '\0')
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status {};
  if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
  return "unix:path=" + socket;
}

bool BusAnswers(const std::string& address, std::chrono::milliseconds limit) {
  sockaddr_un socket{};
  socklen_t length = 0;
  if (!SocketOf(address, socket, length)) return true;
  const Clock::time_point deadline = Clock::now() + limit;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool answers = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&socket), length) == 0 ||
      errno == EINPROGRESS || errno == EAGAIN) {
    answers = Authenticates(fd, deadline);
  }
  close(fd);
  return answers;
}

std::string KeepStartupFromWaitingOnTheBus(const char* program) {
  const std::string address = SessionBusAddress();
  if (!address.empty() && BusAnswers(address, std::chrono::seconds(1))) return {};
  // A transport libdbus does not know: every client fails at once, and none
  // launches a bus of its own.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  const std::string why =
      address.empty() ? std::string("aucun bus de session D-Bus n'est ouvert")
                      : "le bus de session D-Bus ne répond pas (" + TexteVisible(address) + ")";
  return TexteVisible(program != nullptr ? program : "") + " : " + why +
         " : le lecteur d'écran ne peut pas être joint.\n";
}
