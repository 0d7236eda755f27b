// Just enough of the D-Bus wire protocol to ask a bus one question with a
// time limit, before Qt's own D-Bus (which waits without one) is used: the
// authentication, Hello, one method call, and its reply.
//
//   BusSocket bus(address, deadline);             // connect
//   bus.Authenticate();                           // AUTH EXTERNAL, OK, BEGIN
//   bus.Call(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
//            "org.freedesktop.DBus", "Hello");
//   bus.Call(2, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
//   bus.ReplyTo(2)  -> Reply{Reply::Text, "unix:abstract=/tmp/dbus-..."}
//
// Every step gives up at the deadline. Only unix:path= and unix:abstract=
// addresses are understood; the first of several is the one tried.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

struct Reply {
  enum Kind { None, Text, Error } kind = None;  // None: no reply before the deadline
  std::string text;                             // the string returned, or the error's name
};

class BusSocket {
 public:
  using Clock = std::chrono::steady_clock;

  BusSocket(std::string_view address, Clock::time_point deadline);
  ~BusSocket();
  BusSocket(const BusSocket&) = delete;
  BusSocket& operator=(const BusSocket&) = delete;

  // False for an address of another transport, which is not tried.
  bool Understood() const { return understood_; }
  bool Connected() const { return fd_ >= 0; }

  // The bus answered the authentication (OK, or REJECTED: an answer too);
  // after OK (Authenticated()) the connection is ready for messages.
  bool Authenticate();
  bool Authenticated() const { return authenticated_; }
  // Sends a method call without waiting for its reply; false if it could not
  // be sent. Never starts the service it names.
  bool Call(std::uint32_t serial, std::string_view destination, std::string_view path,
            std::string_view interface, std::string_view member);
  // Waits for the reply to the call of `serial`, skipping other messages.
  Reply ReplyTo(std::uint32_t serial);

 private:
  bool send(std::string_view bytes);
  bool receive();  // appends what the bus sent to in_
  bool ready(short events);

  int fd_ = -1;
  bool understood_ = false;
  bool authenticated_ = false;
  Clock::time_point deadline_;
  std::string in_;
};
