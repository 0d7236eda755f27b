// The one layer through which all extended arithmetic goes.
//
// Extended is the 80-bit format of the x87 unit (64-bit significand with an
// explicit leading bit, 15-bit exponent). It has no operators on purpose:
// every operation, every rounding to double and every error decision is one
// of the functions below, so that the rounding and error rules live here and
// nowhere else. Each operation rounds to a 64-bit significand, to nearest,
// ties to even.
//
// Two families:
//   quiet    add, sub, mul, div, ...     IEEE results, errors masked: an
//            overflow gives an infinity (number entry and number texts)
//   checked  checked_add, ..., store     the unit's exception flags for that
//            one operation become errors (the charge computations):
//              checked_div(1.3, 0)     -> throws EZeroDivide
//              store(1E309L)           -> throws EOverflow
//              checked_div(0, 0)       -> throws EInvalidOp
//              store(0.1L)             -> 0.1 (the double nearest), no error
//            underflow, denormal operands and inexact results are silent.
//
// The checked operations run the instruction and read the status word in
// one asm statement, so no optimisation level can fold, move or drop the
// flag that decides. Nothing traps: the unit keeps every exception masked and
// the flags are cleared before each checked operation.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

struct Extended {
  long double value;
};

// The format's bits, the same whichever layer computes: a 64-bit significand
// (the leading bit explicit), then 15 exponent bits and the sign.
namespace extended_bits {

// The value whose significand is `significand` and whose biased exponent and
// sign bit are `sign_exponent` (bit 15 the sign).
inline Extended from_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  Extended x;
  std::memcpy(&x.value, bytes, sizeof bytes);
  return x;
}
inline std::uint64_t significand_bits(Extended x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x.value, 8);
  return significand;
}
inline std::uint16_t sign_exponent_bits(Extended x) {
  std::uint16_t sign_exponent;
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&x.value) + 8, 2);
  return sign_exponent;
}

}  // namespace extended_bits

#ifdef CHARGEUR_EXTENDED_MPFR
// Built on the MPFR layer instead of the unit: the same names, the same
// results (extended_mpfr.h).
namespace ext_mpfr {}
namespace ext = ext_mpfr;
#include "extended_mpfr.h"
#else
namespace ext {

// --- the unit's state ---------------------------------------------------

// Start-up state: 64-bit precision, rounding to nearest, every exception
// masked (errors are read from the flags), flags and register stack cleared.
void reset_unit();

// Holds the unit at 64-bit precision, rounding to nearest, all exceptions
// masked for its lifetime; then restores the caller's control word and
// clears every exception flag.
class ScopedWorkingState {
 public:
  ScopedWorkingState();
  ~ScopedWorkingState();
  ScopedWorkingState(const ScopedWorkingState&) = delete;
  ScopedWorkingState& operator=(const ScopedWorkingState&) = delete;

 private:
  std::uint16_t saved_control_;
};

std::uint16_t control_word();
// The exception flags pending in the status word (low six bits).
std::uint16_t pending_flags();

// --- loading and inspecting (exact) ------------------------------------

inline Extended from_double(double d) {
  return {d};
}
inline Extended from_integer(std::uint64_t n) {
  return {static_cast<long double>(n)};
}
// Exact for an integral value below 2^64.
inline std::uint64_t to_integer(Extended x) {
  return static_cast<std::uint64_t>(x.value);
}
using extended_bits::from_bits;
using extended_bits::sign_exponent_bits;
using extended_bits::significand_bits;

inline bool is_negative(Extended x) {
  return (sign_exponent_bits(x) & 0x8000) != 0;
}
inline int biased_exponent(Extended x) {
  return sign_exponent_bits(x) & 0x7FFF;
}
// By the bits: a comparison would raise the denormal flag on a denormal.
inline bool is_infinite(Extended x) {
  return biased_exponent(x) == 0x7FFF && (significand_bits(x) << 1) == 0;
}
inline bool less(Extended a, Extended b) {
  return a.value < b.value;
}
inline bool less_equal(Extended a, Extended b) {
  return a.value <= b.value;
}

// --- quiet operations ----------------------------------------------------

inline Extended add(Extended a, Extended b) {
  return {a.value + b.value};
}
inline Extended sub(Extended a, Extended b) {
  return {a.value - b.value};
}
inline Extended mul(Extended a, Extended b) {
  return {a.value * b.value};
}
inline Extended div(Extended a, Extended b) {
  return {a.value / b.value};
}
inline Extended neg(Extended a) {
  return {-a.value};
}
inline Extended abs(Extended a) {
  return {__builtin_fabsl(a.value)};
}
// Rounds to an integral value, to nearest, ties to even.
Extended round_to_integer(Extended x);

// n x 10^q for |q| <= 27: one operation of the exact integer n with the exact
// power 10^|q| (a product, or a quotient when q < 0), rounded to nearest, ties
// to even, as mul or div would give it. It is computed on integers and leaves
// the unit alone: the first inexact operation after the flags were cleared
// costs the x87 a microcode assist worth several whole conversions.
//   scale_exact(12, -1)  -> the extended value nearest to 1.2
//   scale_exact(7, 27)   -> 7E27, exactly
Extended scale_exact(std::uint64_t n, int q);

// Clears the exception flags, touching the unit only when one is set.
void clear_flags();

// --- checked operations ----------------------------------------------------

Extended checked_add(Extended a, Extended b);
Extended checked_sub(Extended a, Extended b);
Extended checked_mul(Extended a, Extended b);
Extended checked_div(Extended a, Extended b);
// Rounds to double, to nearest, ties to even; EOverflow beyond the largest
// finite double. A tiny value becomes a subnormal double or zero, silently.
double store(Extended x);

}  // namespace ext
#endif
