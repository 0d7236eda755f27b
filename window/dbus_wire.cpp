/*
 * Speaks the client side of D-Bus over one non-blocking Unix socket, where every wait goes through
 * a poll bounded by the deadline. The constructor turns the address into a socket and starts the
 * connection; Authenticate must follow, then Call, then ReplyTo. Writer lays out outgoing messages
 * and Reader takes incoming ones apart. What arrives collects in in_, which Authenticate and
 * ReplyTo consume from the front, so bytes read beyond one answer stay there for the next step.
 */
#include "dbus_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t kMethodCall = 1, kMethodReturn = 2, kError = 3;
constexpr std::uint8_t kNoAutoStart = 0x2;
enum Field : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kErrorName = 4,
  kReplySerial = 5,
  kDestination = 6,
  kSignature = 8
};

// "unix:path=/run/user/1000/bus,guid=..." -> the socket's address.
bool SocketOf(std::string_view address, sockaddr_un& socket, socklen_t& length) {
  address = address.substr(0, address.find(';'));
  if (!address.starts_with("unix:")) return false;
  bool abstract = false;
  std::string_view path;
  for (std::string_view rest = address.substr(5); !rest.empty();) {
    const std::string_view pair = rest.substr(0, rest.find(','));
    // The last pair has no comma after it, so the step is capped at what is left and the loop
    // ends.
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    if (pair.starts_with("path=")) path = pair.substr(5), abstract = false;
    if (pair.starts_with("abstract=")) path = pair.substr(9), abstract = true;
  }
  // At most sizeof sun_path - 2 bytes pass, which leaves room for the NUL before an abstract name
  // and the one after a file's path.
  if (path.empty() || path.size() + 1 >= sizeof socket.sun_path) return false;
  socket = sockaddr_un{};
  socket.sun_family = AF_UNIX;
  // An abstract name starts with a NUL instead of being a file.
  std::memcpy(socket.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  // The length stops at the name's last byte, because trailing zeros would count as part of an
  // abstract name: /run/user/1000/bus gives 2 + 18 = 20.
  length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
  return true;
}

// A message as the wire has it, little-endian.
class Writer {
 public:
  std::string bytes;

  // Alignment counts from the start of this Writer's own bytes, so a part built separately must be
  // appended at a multiple of 8.
  void pad(std::size_t n) {
    while (bytes.size() % n != 0) bytes += '\0';
  }
  void byte(std::uint8_t b) { bytes += static_cast<char>(b); }
  void u32(std::uint32_t v) {
    pad(4);
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void string(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes.append(s);
    byte(0);
  }
  void signature(std::string_view s) {
    byte(static_cast<std::uint8_t>(s.size()));
    bytes.append(s);
    byte(0);
  }
  // One header field: a struct (aligned to 8) of its code and a variant.
  void field(Field code, char type, std::string_view value) {
    pad(8);
    byte(code);
    signature(std::string_view(&type, 1));
    string(value);
  }
};

// Reads what the bus wrote, in its byte order.
class Reader {
 public:
  // Keeps only a view, so the bytes must outlive the Reader. A read past the end clears ok_ for
  // good and gives 0 or an empty view, so callers may read on and check ok() afterwards.
  Reader(std::string_view bytes, bool big) : b_(bytes), big_(big) {}

  bool ok() const { return ok_; }
  std::size_t at() const { return i_; }
  void skip_to(std::size_t n) { i_ = std::max(i_, n); }
  void pad(std::size_t n) { i_ = (i_ + n - 1) / n * n; }
  std::uint8_t byte() {
    if (i_ >= b_.size()) return ok_ = false, 0;
    return static_cast<std::uint8_t>(b_[i_++]);
  }
  std::uint32_t u32() {
    pad(4);
    if (i_ + 4 > b_.size()) return ok_ = false, 0;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const auto b = static_cast<std::uint8_t>(b_[i_ + static_cast<std::size_t>(k)]);
      // In big-endian order the first byte takes the top 8 bits: 00 00 00 10 is 16 there, but
      // 0x10000000 in little-endian.
      v |= static_cast<std::uint32_t>(b) << (8 * (big_ ? 3 - k : k));
    }
    i_ += 4;
    return v;
  }
  std::string_view string(std::size_t length) {
    if (i_ + length + 1 > b_.size()) return ok_ = false, std::string_view();
    const std::string_view s = b_.substr(i_, length);
    i_ += length + 1;
    return s;
  }

 private:
  std::string_view b_;
  bool big_;
  std::size_t i_ = 0;
  bool ok_ = true;
};

}  // namespace

BusSocket::BusSocket(std::string_view address, Clock::time_point deadline) : deadline_(deadline) {
  sockaddr_un socket{};
  socklen_t length = 0;
  understood_ = SocketOf(address, socket, length);
  if (!understood_) return;
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&socket), length) != 0 &&
      errno != EINPROGRESS && errno != EAGAIN) {
    close(fd_);
    fd_ = -1;
  }
}

BusSocket::~BusSocket() {
  if (fd_ >= 0) close(fd_);
}

bool BusSocket::ready(short events) {
  for (;;) {
    // Worked out again on each turn, so that signals interrupting poll cannot stretch the
    // deadline; less than a whole millisecond left counts as over.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) return false;
    pollfd wait{fd_, events, 0};
    const int n = poll(&wait, 1, static_cast<int>(left));
    // An error or hang-up also counts as ready: the send or recv that follows reports it.
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

bool BusSocket::send(std::string_view bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    if (fd_ < 0 || !ready(POLLOUT)) return false;
    // One call may take only part of the bytes. MSG_NOSIGNAL makes a closed peer an error return
    // instead of a SIGPIPE, which would end the program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) sent += static_cast<std::size_t>(n);
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
  }
  return true;
}

bool BusSocket::receive() {
  if (fd_ < 0 || !ready(POLLIN)) return false;
  char buffer[4096];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  if (n > 0) in_.append(buffer, static_cast<std::size_t>(n));
  // True means only that trying again makes sense, perhaps with nothing new in in_; a closed
  // connection (0 bytes) gives false, which ends the callers' loops.
  return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

bool BusSocket::Authenticate() {
  // A NUL, then the user's id as hexadecimal digits of its decimal text.
  std::string hello("\0AUTH EXTERNAL ", 15);
  // User 1000 becomes 31303030.
  for (const char digit : std::to_string(getuid())) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
    hello += hex;
  }
  hello += "\r\n";
  if (!send(hello)) return false;
  std::size_t end;
  while ((end = in_.find("\r\n")) == std::string::npos) {
    if (!receive()) return false;
  }
  const std::string answer = in_.substr(0, end);
  // What follows the line stays, so that in_ begins exactly at a message when ReplyTo reads it.
  in_.erase(0, end + 2);
  authenticated_ = answer.starts_with("OK ");
  return answer.starts_with("REJECTED") || (authenticated_ && send("BEGIN\r\n"));
}

bool BusSocket::Call(std::uint32_t serial, std::string_view destination, std::string_view path,
                     std::string_view interface, std::string_view member) {
  // Built apart because their length goes ahead of them; they land at offset 16, a multiple of 8,
  // so their own padding stays right.
  Writer fields;
  fields.field(kPath, 'o', path);
  fields.field(kDestination, 's', destination);
  fields.field(kInterface, 's', interface);
  fields.field(kMember, 's', member);
  Writer message;
  message.byte('l');
  message.byte(kMethodCall);
  message.byte(kNoAutoStart);
  message.byte(1);  // protocol version
  message.u32(0);   // no body
  message.u32(serial);
  message.u32(static_cast<std::uint32_t>(fields.bytes.size()));
  message.bytes += fields.bytes;
  // The header ends on a multiple of 8 even without a body; the length written above leaves this
  // padding out.
  message.pad(8);
  return send(message.bytes);
}

Reply BusSocket::ReplyTo(std::uint32_t serial) {
  for (;;) {
    // The fixed start: byte order, type, flags, version, body length,
    // serial, length of the header fields.
    while (in_.size() < 16) {
      if (!receive()) return {};
    }
    const bool big = in_[0] == 'B';
    // Views in_ itself, so its values are all taken before receive() can append there and move the
    // bytes.
    Reader start(in_, big);
    start.skip_to(4);
    const std::uint32_t body = start.u32();
    start.u32();
    const std::uint32_t fieldsLength = start.u32();
    // Rounded up to the next multiple of 8: 61 bytes of fields end at 77, so the body starts at
    // 80.
    const std::size_t bodyStart = (16 + std::size_t{fieldsLength} + 7) / 8 * 8;
    const std::size_t size = bodyStart + body;
    if (fieldsLength > (1u << 26) || body > (1u << 26)) return {};
    while (in_.size() < size) {
      if (!receive()) return {};
    }
    const std::string message = in_.substr(0, size);
    // A message is dropped whole, wanted or not, so waiting for a later serial loses an earlier
    // reply that arrives first.
    in_.erase(0, size);
    const auto type = static_cast<std::uint8_t>(message[1]);
    Reader header(message, big);
    header.skip_to(16);
    std::uint32_t replyTo = 0;
    std::string errorName, signature;
    while (header.ok() && header.at() < 16 + fieldsLength) {
      header.pad(8);
      const std::uint8_t code = header.byte();
      const std::string_view kind = header.string(header.byte());
      if (kind == "u") {
        const std::uint32_t v = header.u32();
        if (code == kReplySerial) replyTo = v;
      } else if (kind == "s" || kind == "o") {
        const std::string_view v = header.string(header.u32());
        if (code == kErrorName) errorName = v;
      } else if (kind == "g") {
        const std::string_view v = header.string(header.byte());
        if (code == kSignature) signature = v;
      } else {
        return {};  // no header field of another type is needed, nor expected
      }
    }
    // The message is already out of in_, so after a malformed one, or one for another call, the
    // loop resumes at the next message's first byte.
    if (!header.ok() || replyTo != serial || (type != kMethodReturn && type != kError)) continue;
    if (type == kError) return {Reply::Error, errorName};
    Reader text(message, big);
    text.skip_to(bodyStart);
    // A reply that is not a single string still counts as Text, with an empty string.
    const std::string_view value = signature == "s" ? text.string(text.u32()) : "";
    if (!text.ok()) return {Reply::Error, "réponse illisible"};
    return {Reply::Text, std::string(value)};
  }
}
