// Eight decimal digits of a text read at once, as one 64-bit word (SWAR):
// whether eight bytes are all digits, and the number they write.
//
//   load_eight("12345678...")            -> the bytes '1' to '8', the first the lowest
//   are_eight_digits(load_eight("12345678")) -> true
//   are_eight_digits(load_eight("1234.678")) -> false
//   value_of_eight(load_eight("00000042"))   -> 42
//   value_of_eight(load_eight("99999999"))   -> 99999999
//
// Plain C++ on uint64_t: the same on every processor. The caller makes sure
// that eight bytes are there to read; nothing is read past them.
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

// Each byte from '0' (0x30) to '9' (0x39): its high half is 3, and stays 3
// once 6 is added. A byte that is no digit fails one of the two: either its
// own high half is not 3, or it is 0x3A to 0x3F and the sum's high half is 4.
// Adding 6 carries out of a byte only from 0xFA on, whose own high half
// already fails, so no byte's carry can make its neighbour look like a digit.
constexpr bool are_eight_digits(std::uint64_t x) {
  constexpr std::uint64_t kHighHalves = 0xF0 * kEveryByte;
  return ((x & kHighHalves) | (((x + 6 * kEveryByte) & kHighHalves) >> 4)) == 0x33 * kEveryByte;
}

// The number that eight digits write, the first the most significant: pairs,
// then fours, then the eight, each step one multiplication whose lanes stay
// apart (99 < 2^8, 9999 < 2^16, 99999999 < 2^32).
constexpr std::uint64_t value_of_eight(std::uint64_t x) {
  x -= 0x30 * kEveryByte;
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFF;
}

}  // namespace eight_digits
