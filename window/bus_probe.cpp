#include "bus_probe.h"

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "dbus_wire.h"
#include "texte_visible.h"

namespace {

using Clock = BusSocket::Clock;

// A transport libdbus does not know: every client of the bus the variable
// names fails at once, and none launches a bus of its own.
constexpr char kNoBus[] = "disabled:";

std::string Quoted(const std::string& address) {
  return " (" + TexteVisible(address) + ")";
}

std::string LeaveAlone(const char* variable, const std::string& why) {
  setenv(variable, kNoBus, 1);
  return why;
}

// The accessibility bus at `address` answers, or is of a transport not tried.
bool Answers(const std::string& address, Clock::time_point deadline) {
  BusSocket bus(address, deadline);
  return !bus.Understood() || (bus.Connected() && bus.Authenticate());
}

// The accessibility bus's address that the X server's root window holds
// (AT_SPI_BUS), which Qt's bridge on X11 connects to as well; empty when
// there is none, or no X11 display to ask.
std::string AddressOnTheDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::strncmp(platform, "xcb", 3) != 0) return {};
  int number = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &number);
  std::string address;
  if (xcb_connection_has_error(x) == 0) {
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < number && screen.rem > 0; ++i) xcb_screen_next(&screen);
    const char name[] = "AT_SPI_BUS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof name - 1, name), nullptr);
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE && screen.rem > 0) {
      xcb_get_property_reply_t* value = xcb_get_property_reply(
          x,
          xcb_get_property(x, 0, screen.data->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
          nullptr);
      if (value != nullptr && value->format == 8)
        address.assign(static_cast<const char*>(xcb_get_property_value(value)),
                       static_cast<std::size_t>(xcb_get_property_value_length(value)));
      std::free(value);
    }
    std::free(atom);
  }
  xcb_disconnect(x);
  return address;
}

}  // namespace

std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      address != nullptr && address[0] != '\0')
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status = {};
  if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
  return "unix:path=" + socket;
}

std::string SilentBus(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  // A bus the user named is the only one Qt's bridge asks.
  if (const char* named = std::getenv("AT_SPI_BUS_ADDRESS"); named != nullptr && named[0] != '\0') {
    const std::string address = named;
    if (Answers(address, deadline)) return {};
    return LeaveAlone("AT_SPI_BUS_ADDRESS",
                      "le bus d'accessibilité ne répond pas" + Quoted(address));
  }
  const std::string session = SessionBusAddress();
  if (session.empty())
    return LeaveAlone("DBUS_SESSION_BUS_ADDRESS", "aucun bus de session D-Bus n'est ouvert");
  BusSocket bus(session, deadline);
  if (!bus.Understood()) return {};
  const std::string silent = "le bus de session D-Bus ne répond pas" + Quoted(session);
  if (!bus.Connected() || !bus.Authenticate())
    return LeaveAlone("DBUS_SESSION_BUS_ADDRESS", silent);
  if (!bus.Authenticated()) return {};  // refused: Qt's own client tries its other ways
  if (!bus.Call(1, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "Hello") ||
      bus.ReplyTo(1).kind == Reply::None)
    return LeaveAlone("DBUS_SESSION_BUS_ADDRESS", silent);
  const bool asked = bus.Call(2, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  const Reply reply = asked ? bus.ReplyTo(2) : Reply{};
  // An error: no accessibility service runs, and Qt's bridge waits for none
  // on the session bus.
  if (reply.kind == Reply::None)
    return LeaveAlone("AT_SPI_BUS_ADDRESS",
                      "le service d'accessibilité org.a11y.Bus ne répond pas");
  if (reply.kind == Reply::Text && !Answers(reply.text, deadline))
    return LeaveAlone("AT_SPI_BUS_ADDRESS",
                      "le bus d'accessibilité ne répond pas" + Quoted(reply.text));
  const std::string onTheDisplay = AddressOnTheDisplay();
  if (onTheDisplay.empty() || Answers(onTheDisplay, deadline)) return {};
  return LeaveAlone("AT_SPI_BUS_ADDRESS",
                    "le bus d'accessibilité ne répond pas" + Quoted(onTheDisplay));
}

std::string KeepStartupFromWaitingOnTheBus(const char* program) {
  const std::string why = SilentBus(std::chrono::seconds(1));
  if (why.empty()) return {};
  return TexteVisible(program != nullptr ? program : "") + " : " + why +
         " : le lecteur d'écran ne peut pas être joint.\n";
}
