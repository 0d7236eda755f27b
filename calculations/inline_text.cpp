/*
 * Copies a given text into the in-place buffer and streams it by length.
 */
#include "inline_text.h"

#include <cstring>
#include <ostream>

InlineText::InlineText(std::string_view text) {
  // Longer input is cut: 50 bytes keep the first 41.
  const std::size_t n = text.size() < kLongest ? text.size() : kLongest;
  std::memcpy(bytes_, text.data(), n);
  set_size(n);
}

std::ostream& operator<<(std::ostream& out, const InlineText& text) {
  return out << text.view();
}
