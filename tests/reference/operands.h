// Operations with operands for the differential tests of the extended
// layers: the bit patterns of bit_patterns.h, and operand pairs built so
// that the exact result falls on a chosen edge.
//
//   Random r(seed_of_case(20240605, 17));  // case 17 of that run, anywhere
//   Case c = draw_case(r);                 // e.g. {Operation::Mul, a, b, ...}
//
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
//   scale_exact: products n x 5^q whose low bits are an exact tie,
//     quotients n / 10^m a few units below or above half a unit, where a
//     quotient by a product with an inverse of 10^m cannot decide;
//   scale_integer: every step of the tables from an integer, the scales
//     where the first step stops being exact (|q| mod 32 at 27 and 28),
//     those where the steps stop staying normal, overflow and denormals;
//   scale_by_power_of_ten: every exponent of the tables, results that
//     overflow or fall among the denormals;
//   decimal_digits: every exponent, doubles, short significands, halves
//     between 18-digit integers, neighbours of powers of ten (where the
//     digits step down by ten or start again one place lower).
// Every draw is a separate statement, so that every compiler and processor
// makes the same case of the same seed.
#pragma once

#include <cstdint>

#include "bit_patterns.h"
#include "extended_format.h"

namespace differential {

enum class Operation : std::uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  CheckedAdd,
  CheckedSub,
  CheckedMul,
  CheckedDiv,
  DivByDivisor,  // div(a, make_divisor(b)): b's reciprocal made in advance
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
  ScaleByPowerOfTen,
  DecimalDigits,
  ScaleInteger,  // scale_integer(n, q): scale_by_power_of_ten of an integer
};
constexpr int kOperations = static_cast<int>(Operation::ScaleInteger) + 1;
const char* name_of(Operation op);
// The operations of two extended operands, a and b.
inline bool takes_two(Operation op) {
  return op <= Operation::LessEqual;
}
// The operations of one extended operand a, of any encoding.
inline bool takes_any_one(Operation op) {
  return op == Operation::Store || op == Operation::RoundToInteger || op == Operation::Neg ||
         op == Operation::Abs || op == Operation::ScaleByPowerOfTen ||
         op == Operation::DecimalDigits;
}

// One operation and its operands; which fields count depends on the
// operation (a, b; a alone; d; n; n and q; a and q).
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
