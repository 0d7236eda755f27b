// Start-up never waits on a silent bus. Qt's accessibility bridge (the
// screen reader's road) and its desktop services talk to the D-Bus session
// bus, and then to the accessibility bus whose address the session bus's
// org.a11y.Bus gives, while the application object is made, and wait for
// their answers without a time limit: a bus that accepts and never answers
// kept the window from ever showing, and a machine without a session bus
// started dbus-launch (three seconds with a read-only home).
//
// So before the application object exists, the buses are asked what Qt will
// ask first, all within one second: the session bus to authenticate, its
// org.a11y.Bus for the accessibility bus's address (never starting that
// service), and that bus, and the one the X server's root window names
// (AT_SPI_BUS), to authenticate. When one does not answer, or there
// is no session bus to be found without launching one, this run leaves that
// bus alone (DBUS_SESSION_BUS_ADDRESS or AT_SPI_BUS_ADDRESS then names no
// usable bus, and Qt gives up at once), and a French line on standard error
// says that the screen reader could not be reached:
//
//   chargeur-accus : le bus de session D-Bus ne répond pas
//     (unix:path=/run/user/1000/bus) : le lecteur d'écran ne peut pas être joint.
//
// A sound bus is left as it is, and the screen reader works as before.
#pragma once

#include <chrono>
#include <string>

// The address of the session bus that a D-Bus client would use: the
// variable's, else $XDG_RUNTIME_DIR/bus where that socket exists; empty when
// only launching a bus would give one.
std::string SessionBusAddress();

// What the buses answered within `limit`: empty when all that were asked
// answered (or could not be asked: a transport other than unix:path= and
// unix:abstract=), else why the screen reader cannot be reached, in French,
// after the variable that must name no bus for this run has been so set.
std::string SilentBus(std::chrono::milliseconds limit);

// Call before the application object exists. Returns the line for standard
// error, `program` (the executable's name) first, or "" when the buses
// answered; it is written once the window system has started, so that a
// display that cannot open still gets its one line alone.
std::string KeepStartupFromWaitingOnTheBus(const char* program);
