// A number's text held in place, as TexteGeneral and TexteFixe return it:
// a buffer of its own, so that no text allocates, however long, and a
// caller that keeps texts in strings assigns it into them, which reuse
// their capacity. It reads as a std::string_view and converts to a
// std::string.
//
//   InlineText t = TexteGeneral(1.0 / 3);   t.view() -> "0,333333333333333"
//   t == "0,333333333333333"                -> true
//   std::string s = t;                      -> "0,333333333333333"
//   panneau = t;  (a std::string)           -> assigned through the view
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class InlineText {
 public:
  // The longest text of a number is a fixed text at precision and decimals
  // 18: sign, 18 integer digits, separator, 18 decimals, 38 bytes, and a
  // separator has at most 4. Writers store whole words past the end of the
  // text: kRoom is the text and that margin.
  static constexpr std::size_t kLongest = 41;
  static constexpr std::size_t kRoom = 64;

  InlineText() = default;
  // A text known in advance ("NAN", "INF"), at most kLongest bytes.
  explicit InlineText(std::string_view text);

  // For the writers: the buffer, then the length written into it.
  char* buffer() { return bytes_; }
  void set_size(std::size_t size) { size_ = static_cast<std::uint8_t>(size); }

  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {bytes_, size_}; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }

  friend bool operator==(const InlineText& a, std::string_view b) { return a.view() == b; }

 private:
  // Left unset: every writer writes the text before its length says so.
  char bytes_[kRoom];
  std::uint8_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const InlineText& text);
