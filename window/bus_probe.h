// Start-up never waits on a silent session bus. Qt's accessibility bridge
// (the screen reader's road) and its desktop services talk to the D-Bus
// session bus while the application object is made, and wait for its answers
// without a time limit: a bus that accepts and never answers kept the window
// from ever showing, and a machine without a session bus started dbus-launch
// (three seconds with a read-only home).
//
// So before the application object exists, the session bus is asked to
// authenticate, the first exchange of every D-Bus client, and given one
// second to answer. When it does not, or there is none to be found without
// launching one, this run leaves D-Bus alone (the variable
// DBUS_SESSION_BUS_ADDRESS then names no usable bus, so Qt gives up at once),
// and a French line on standard error says that the screen reader could not
// be reached:
//
//   chargeur-accus : le bus de session D-Bus ne répond pas
//     (unix:path=/run/user/1000/bus) : le lecteur d'écran ne peut pas être joint.
#pragma once

#include <chrono>
#include <string>

// The address of the session bus that a D-Bus client would use: the
// variable's, else $XDG_RUNTIME_DIR/bus where that socket exists; empty when
// only launching a bus would give one.
std::string SessionBusAddress();

// Whether the bus at `address` answers the authentication within `limit`.
// Addresses of other transports than unix:path= and unix:abstract= are taken
// as answering: only those are tried.
bool BusAnswers(const std::string& address, std::chrono::milliseconds limit);

// Call before the application object exists. Returns the line for standard
// error, `program` (the executable's name) first, or "" when the bus
// answered; it is written once the window system has started, so that a
// display that cannot open still gets its one line alone.
std::string KeepStartupFromWaitingOnTheBus(const char* program);
