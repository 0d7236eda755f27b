// Sixteen digits of a number text held in two 64-bit words, one byte each,
// made by a few multiplications on all of them at once and stored eight at
// a time: the fast road of the number texts' digits (EcrireChiffres is the
// exact one, byte by byte).
//
// A byte holds the digit's value, 0 to 9; store() adds '0' to every byte,
// so that the bytes a shift empties come out as the character '0'.
//
//   digits_of(4207, 4)                -> 4, 2, 0, 7, then twelve 0
//   store(p, digits_of(4207, 4))      -> "4207000000000000" at p
//   store(p, shifted_down(that, 1))   -> "2070000000000000" at p
//   shifted_up(digits_of(42, 2), 1)   -> 0, 4, 2, then thirteen 0
//   store_four(p, four_digits(305))   -> "0305" at p
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace digit_bytes {

// Byte i of the text (0 to 15) is byte i mod 8 of `low` (i < 8) or `high`,
// counted from the least significant: memory's order on a little-endian
// processor.
struct Bytes16 {
  std::uint64_t low;
  std::uint64_t high;

  constexpr bool operator==(const Bytes16&) const = default;
};

// The eight digits of v < 10^8, leading zeros included, the first in the
// least significant byte: v split in two halves below 10^4 in 32-bit lanes,
// each lane in two below 100 in 16-bit lanes, each of those in two digits in
// bytes, every lane divided at once by a multiplication and a shift that
// give the exact quotient in that range (x 10486 / 2^20 for /100 below
// 10^4, x 103 / 2^10 for /10 below 100).
constexpr std::uint64_t eight_digits(std::uint32_t v) {
  const std::uint64_t fours = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007F;
  const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
  const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000F;
  return tens | ((twos - tens * 10) << 8);
}

// The four digits of v < 10^4, the same way: two below 100 in 16-bit
// lanes (x 5243 / 2^19 is /100 below 10^4), then a digit in each byte.
constexpr std::uint32_t four_digits(std::uint32_t v) {
  const std::uint32_t hundreds = (v * 5243) >> 19;
  const std::uint32_t twos = hundreds | ((v - hundreds * 100) << 16);
  const std::uint32_t tens = ((twos * 103) >> 10) & 0x000F000F;
  return tens | ((twos - tens * 10) << 8);
}

// Shifts by whole bytes, 0 to 15, towards the end of the text (up) or its
// start (down), zeros coming in. In 32-bit halves where the compiler has no
// 128-bit type; always compiled, so that the tests check it everywhere.
constexpr Bytes16 shifted_up_halves(Bytes16 b, int bytes) {
  const int s = 8 * bytes;
  if (s == 0) return b;
  if (s >= 64) return {0, b.low << (s - 64)};
  return {b.low << s, (b.high << s) | (b.low >> (64 - s))};
}
constexpr Bytes16 shifted_down_halves(Bytes16 b, int bytes) {
  const int s = 8 * bytes;
  if (s == 0) return b;
  if (s >= 64) return {b.high >> (s - 64), 0};
  return {(b.low >> s) | (b.high << (64 - s)), b.high >> s};
}

// The same, without a branch on the count where there is a 128-bit type.
constexpr Bytes16 shifted_up(Bytes16 b, int bytes) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 v = (static_cast<unsigned __int128>(b.high) << 64 | b.low) << (8 * bytes);
  return {static_cast<std::uint64_t>(v), static_cast<std::uint64_t>(v >> 64)};
#else
  return shifted_up_halves(b, bytes);
#endif
}
constexpr Bytes16 shifted_down(Bytes16 b, int bytes) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 v = (static_cast<unsigned __int128>(b.high) << 64 | b.low) >> (8 * bytes);
  return {static_cast<std::uint64_t>(v), static_cast<std::uint64_t>(v >> 64)};
#else
  return shifted_down_halves(b, bytes);
#endif
}

// The n digits of v < 10^n (1 <= n <= 16), then 16 - n zeros: the eight
// or sixteen digits of v, leading zeros included, moved down past those
// zeros. Up to eight digits (most of the panels' texts) take half the work.
constexpr Bytes16 digits_of(std::uint64_t v, int n) {
  constexpr std::uint64_t kTenTo8 = 100000000;
  if (n <= 8) return {eight_digits(static_cast<std::uint32_t>(v)) >> (8 * (8 - n)), 0};
  // Fifteen, the general texts' digits of nearly every value that is not
  // round: split where no shift across the words is needed.
  if (n == 15) {
    constexpr std::uint64_t kTenTo7 = 10000000;
    return {eight_digits(static_cast<std::uint32_t>(v / kTenTo7)),
            eight_digits(static_cast<std::uint32_t>(v % kTenTo7)) >> 8};
  }
  const Bytes16 sixteen{eight_digits(static_cast<std::uint32_t>(v / kTenTo8)),
                        eight_digits(static_cast<std::uint32_t>(v % kTenTo8))};
  return shifted_down(sixteen, 16 - n);
}

// Byte i of the word at byte i of memory.
template <class Word>
constexpr Word in_memory_order(Word w) {
  if constexpr (std::endian::native == std::endian::little) {
    return w;
  } else {
    Word r = 0;
    for (unsigned i = 0; i < sizeof w; ++i)
      r |= static_cast<Word>(((w >> (8 * i)) & 0xFF) << (8 * (sizeof w - 1 - i)));
    return r;
  }
}

constexpr std::uint64_t kZeros = 0x3030303030303030;  // eight '0'

// Eight '0' at p.
inline void store_zeros(char* p) {
  std::memcpy(p, &kZeros, 8);
}

// The four characters of the digits d (four_digits) at p.
inline void store_four(char* p, std::uint32_t d) {
  const std::uint32_t w = in_memory_order(d | static_cast<std::uint32_t>(kZeros));
  std::memcpy(p, &w, 4);
}

// The character of the first digit of b.
constexpr char first_character(Bytes16 b) {
  return static_cast<char>('0' + (b.low & 0xFF));
}

// The sixteen characters of b at p.
inline void store(char* p, Bytes16 b) {
  const std::uint64_t low = in_memory_order(b.low | kZeros);
  const std::uint64_t high = in_memory_order(b.high | kZeros);
  std::memcpy(p, &low, 8);
  std::memcpy(p + 8, &high, 8);
}

}  // namespace digit_bytes
