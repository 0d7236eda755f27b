// Up to eight decimal digits of a text read at once, as one 64-bit word
// (SWAR): how many digits the bytes start with, and the number those write.
//
//   load_eight("12345678...")                  -> the bytes '1' to '8', the first the lowest
//   load_last(end, 2) after "...45"            -> the bytes '4', '5', then zeros (no digits)
//   leading_digits(load_eight("12345678"))     -> 8
//   leading_digits(load_eight("1234.678"))     -> 4
//   leading_digits(load_eight("E+5....."))     -> 0
//   value_of_first(load_eight("1234.678"), 4)  -> 1234
//   value_of_first(load_eight("00000042"), 8)  -> 42
//   value_of_first(load_eight("99999999"), 8)  -> 99999999
//
// Plain C++ on uint64_t: the same on every processor. The caller makes sure
// that the eight bytes are there to read; nothing is read past them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace eight_digits {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// The eight bytes from p, the first in the lowest byte whatever the
// processor's byte order.
inline std::uint64_t load_eight(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// The `count` bytes (1 to 7) that end a text at `end`, the first the lowest,
// from the eight bytes before end, which the text must hold; the bytes above
// them are zeros.
inline std::uint64_t load_last(const char* end, int count) {
  return load_eight(end - 8) >> (8 * (8 - count));
}

// How many digits the bytes start with, 0 to 8. A byte from '0' to '9' (0x30
// to 0x39) keeps its top bit clear both less 0x30 and plus 0x46; any other
// byte sets it in one of the two: below 0x30 the difference, from 0x3A to
// 0xB9 the sum, above that the difference again. A byte below 0x30 borrows
// from the next one up and one from 0xBA on carries into it, but both are
// no digits themselves: the bytes below the first such byte are read right,
// and that is all the count needs.
constexpr int leading_digits(std::uint64_t x) {
  const std::uint64_t outside =
      ((x - 0x30 * kEveryByte) | (x + 0x46 * kEveryByte)) & 0x80 * kEveryByte;
  return std::countr_zero(outside) >> 3;
}

// The number that the first `count` bytes write (1 to 8, all digits, the
// first the most significant): each less '0' and moved up to the top, with
// zeros below them, then pairs, fours and the eight, each step one
// multiplication whose lanes stay apart (99 < 2^8, 9999 < 2^16, 99999999 <
// 2^32).
constexpr std::uint64_t value_of_first(std::uint64_t x, int count) {
  x = (x - 0x30 * kEveryByte) << (8 * (8 - count));
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFF;
}

}  // namespace eight_digits
