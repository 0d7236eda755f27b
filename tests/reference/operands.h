// Operations with operands for the differential tests of the extended
// layers, drawn the way soft-float test generators draw them: random bit
// patterns weighted towards the places where an implementation goes wrong,
// and operand pairs built so that the exact result falls on a chosen edge.
//
//   Random r(seed_of_case(20240605, 17));  // case 17 of that run, anywhere
//   Case c = draw_case(r);                 // e.g. {Operation::Mul, a, b, ...}
//
// Operands (bits of the 80-bit format):
//   significands: random, all ones, a single bit, runs of ones and zeros,
//     few significant bits, next to a power of two;
//   exponents: the ends of the range, 1, near the bias, the double's limits;
//   encodings: zeros of both signs, denormals, pseudo-denormals, unnormals,
//     infinities, pseudo-infinities, quiet and signalling NaNs, pseudo-NaNs.
// Built pairs:
//   add, sub: the smaller operand's bits end exactly at, just below or just
//     above half a unit of the larger (ties at the 64th bit), cancellation,
//     both tiny (denormal sums that turn normal), both huge;
//   mul, div: the exact product or quotient a tie or a near tie (found by
//     modular inverses and 128-bit products), the result's exponent placed
//     at overflow, among the denormals or at their top edge, so that results
//     round up out of the denormals;
//   store: values at the double's limits (largest, halfway above it, the
//     smallest normal and denormal, halfway points) with ties at the bit
//     where the double ends;
//   round_to_integer, to_integer: ties at the binary point, all of 2^0..2^64;
//   scale_exact: products n x 5^q whose low bits are an exact tie.
// Every draw is a separate statement, so that every compiler and processor
// makes the same case of the same seed.
#pragma once

#include <cstdint>

#include "extended_format.h"

namespace differential {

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

enum class Operation : std::uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  CheckedAdd,
  CheckedSub,
  CheckedMul,
  CheckedDiv,
  Less,
  LessEqual,
  Store,
  RoundToInteger,
  ToInteger,
  FromDouble,
  FromInteger,
  Neg,
  Abs,
  ScaleExact,
};
constexpr int kOperations = static_cast<int>(Operation::ScaleExact) + 1;
const char* name_of(Operation op);

// One operation and its operands; which fields count depends on the
// operation (a, b; a alone; d; n; n and q).
struct Case {
  Operation op = Operation::Add;
  Extended a{};
  Extended b{};
  double d = 0;
  std::uint64_t n = 0;
  int q = 0;
};

Case draw_case(Random& r);

}  // namespace differential
