// The bit patterns the differential tests draw their operands from, the
// way soft-float test generators draw them: random, but weighted towards
// the places where an implementation of the 80-bit format goes wrong.
//
//   Random r(seed_of_case(20240605, 17));  // case 17 of that run, anywhere
//   significand(r)     -> e.g. FFFFFFFFFFFFFFFF, 8000000000000000, 8000000000010000
//   biased_exponent(r) -> e.g. 1, 0x3FFF, 0x3FFF - 1074, 0x7FFE
//   special(r)         -> e.g. a zero, a denormal, an unnormal, a signalling NaN
//   tie_at(r, s, 11)   -> s with its low 11 bits 10000000000, or one unit
//                         either side: where a rounding that drops them decides
//
// Significands: random, all ones, a single bit, runs of ones and zeros, few
// significant bits, next to a power of two. Exponents: the ends of the
// range, 1, near the bias, the double's limits. Encodings: zeros of both
// signs, denormals, pseudo-denormals, unnormals, infinities,
// pseudo-infinities, quiet and signalling NaNs, pseudo-NaNs. And 128-bit
// products without a 128-bit type, for building ties.
#pragma once

#include <cstdint>

#include "extended_format.h"

namespace differential {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr int kBias = 16383;
constexpr int kMaxNormal = 0x7FFE;
constexpr std::uint16_t kSign = 0x8000;
constexpr std::uint16_t kSpecial = 0x7FFF;

// The format's fields, as every layer reads and writes them.
inline Extended bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  return extended_format::from_bits(significand, sign_exponent);
}
inline std::uint64_t significand_of(Extended x) {
  return extended_format::significand_bits(x);
}
inline std::uint16_t sign_exponent_of(Extended x) {
  return extended_format::sign_exponent_bits(x);
}

// xoshiro256**, seeded through splitmix64: a fixed stream everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed);
  std::uint64_t next();
  // Uniform enough in [0, n), n > 0.
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  // In [low, high].
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low) + 1));
  }
  bool coin() { return (next() >> 63) != 0; }

 private:
  std::uint64_t state_[4];
};

// The seed of case `index` of the run seeded `seed`: each case stands
// alone, so any one of them can be made again by itself.
std::uint64_t seed_of_case(std::uint64_t seed, std::uint64_t index);

// The low `n` bits set, n from 0 to 64.
std::uint64_t low_mask(int n);
int clamp(int e, int low, int high);

// 128-bit products, in two 64-bit halves.
struct Wide {
  std::uint64_t high, low;
};
Wide multiply(std::uint64_t a, std::uint64_t b);
// The 64 bits of w that start at its top bit, and how many bits lie below.
std::uint64_t top_64(Wide w, int& below);
// The inverse of an odd number modulo 2^64.
std::uint64_t inverse(std::uint64_t odd);

// A 64-bit significand with its integer bit set.
std::uint64_t significand(Random& r);
// The low `dropped` bits of s made exactly half their unit, one unit of s
// either side of it, zeros, ones or random.
std::uint64_t tie_at(Random& r, std::uint64_t s, int dropped);
// A biased exponent of a normal number, 1 to 0x7FFE.
int biased_exponent(Random& r);
// The sign-and-exponent word of `biased` with a random sign.
std::uint16_t with_sign(Random& r, int biased);
// The normal number of significand s (integer bit forced) and exponent
// `biased` (held within the normal range), of a random sign.
Extended normal(Random& r, int biased, std::uint64_t s);
// A double's value in the 80-bit format, by its bits alone.
Extended widened(double d);
// Any double: denormals, the ends of the range, infinities, NaNs.
double any_double(Random& r);
// A zero, a denormal, a pseudo-denormal, an unnormal, an infinity, a NaN...
Extended special(Random& r);
// Mostly normal numbers, now and then a special or a double's value.
Extended any_operand(Random& r);
// Integers of every length, powers of two and their neighbours.
std::uint64_t any_integer(Random& r);
// The biased exponent x is read with: a denormal's counts as 1.
int exponent_of(Extended x);

// What an operand's bits encode, finer than the unit's own kinds of operand
// (a number, an infinity, a quiet or signalling NaN, an invalid encoding).
enum class Encoding : std::uint8_t {
  Zero,
  Denormal,
  PseudoDenormal,
  Normal,
  Unnormal,
  Infinity,
  PseudoInfinity,
  QuietNaN,
  SignallingNaN,
  PseudoNaN,
};
constexpr int kEncodings = static_cast<int>(Encoding::PseudoNaN) + 1;
Encoding encoding_of(Extended x);
const char* name_of(Encoding e);
// The unit's kind of operand: 0 a number, 1 an infinity, 2 a quiet NaN, 3 a
// signalling NaN, 4 an invalid encoding.
constexpr int kUnitKinds = 5;
int unit_kind(Encoding e);
const char* unit_kind_name(int kind);

}  // namespace differential
