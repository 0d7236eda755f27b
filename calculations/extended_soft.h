// The extended arithmetic carried out in software, on integers: the layer
// the program ships with, on every processor.
//
// Every result is the x87 unit's, bit for bit, with the unit at 64-bit
// precision, rounding to nearest (ties to even) and every exception masked
// (control word 0x037F): the whole exponent range, denormal results as the
// unit delivers them, pseudo-denormal operands read by their value,
// unnormals, pseudo-infinities, pseudo-NaNs and signalling NaNs as invalid
// operands, NaNs passed on as the unit passes them, infinities from quiet
// overflows. The checked operations raise EInvalidOp, EZeroDivide or
// EOverflow exactly where the unit raises those flags.
//   add(1, 2^-64)           -> 1 (a tie, to even)
//   sub(x, x)               -> +0
//   div(2^-16382, 4)        -> 2^-16384, a denormal (exponent field 0)
//   mul(max, 2)             -> +infinity;   checked_mul(max, 2) -> throws EOverflow
//   checked_div(1.3, 0)     -> throws EZeroDivide
//   checked_div(0, 0)       -> throws EInvalidOp
//   store(2^-1075)          -> 0 (halfway to the smallest double: to even)
//   store(1E309)            -> throws EOverflow
//
// Plain C++20 on 64-bit integers, products and quotients done in 32-bit
// halves where the compiler has no 128-bit type: correct with a 32-bit
// size_t and long, no assembly, no long double.
//
// It never touches the processor's floating-point unit, so it holds no
// floating-point state at all: whatever precision, rounding and exception
// masks the caller has set are never changed and no exception flag is ever
// raised. The unit-state functions keep the shared interface: reset_unit()
// and ScopedWorkingState do nothing, control_word() always gives the
// working word 0x037F and pending_flags() always 0.
#pragma once

#include <cstdint>

#include "extended_format.h"

namespace ext_soft {

using extended_format::biased_exponent;
using extended_format::from_bits;
using extended_format::from_integer;
using extended_format::is_infinite;
using extended_format::is_negative;
using extended_format::sign_exponent_bits;
using extended_format::significand_bits;

// --- the unit's state: none -------------------------------------------------

inline void reset_unit() {}
class ScopedWorkingState {
 public:
  // Not trivial, so that holding one is no unused variable.
  ScopedWorkingState() {}
  ~ScopedWorkingState() {}
  ScopedWorkingState(const ScopedWorkingState&) = delete;
  ScopedWorkingState& operator=(const ScopedWorkingState&) = delete;
};
inline std::uint16_t control_word() {
  return extended_format::kWorkingControlWord;
}
inline std::uint16_t pending_flags() {
  return 0;
}
inline void clear_flags() {}

// --- loading and inspecting (exact) ------------------------------------------

Extended from_double(double d);
// Truncates towards zero; exact for an integral value below 2^64. A negative
// value, a NaN or an invalid operand gives 0, a value of 2^64 or more all ones.
std::uint64_t to_integer(Extended x);

// False when either side is a NaN or an invalid operand; -0 equals +0.
bool less(Extended a, Extended b);
bool less_equal(Extended a, Extended b);

// --- quiet operations ------------------------------------------------------------

Extended add(Extended a, Extended b);
Extended sub(Extended a, Extended b);
Extended mul(Extended a, Extended b);
Extended div(Extended a, Extended b);
// The sign bit alone changes, whatever the pattern, as with fchs and fabs.
inline Extended neg(Extended a) {
  return {a.significand, static_cast<std::uint16_t>(a.sign_exponent ^ extended_format::kSignBit)};
}
inline Extended abs(Extended a) {
  return {a.significand, static_cast<std::uint16_t>(a.sign_exponent & ~extended_format::kSignBit)};
}
// Rounds to an integral value, to nearest, ties to even (frndint).
Extended round_to_integer(Extended x);

// n x 10^q for |q| <= 27: one correctly rounded operation of the exact
// integer n with the exact power 10^|q|, as mul or div would give it.
//   scale_exact(12, -1)  -> the extended value nearest to 1.2
//   scale_exact(7, 27)   -> 7E27, exactly
Extended scale_exact(std::uint64_t n, int q);

// --- checked operations ------------------------------------------------------------

Extended checked_add(Extended a, Extended b);
Extended checked_sub(Extended a, Extended b);
Extended checked_mul(Extended a, Extended b);
Extended checked_div(Extended a, Extended b);
// Rounds to double, to nearest, ties to even, subnormal doubles included;
// EOverflow beyond the largest finite double, EInvalidOp for an invalid
// operand or a signalling NaN. A quiet NaN is stored as the unit stores it.
double store(Extended x);

}  // namespace ext_soft
