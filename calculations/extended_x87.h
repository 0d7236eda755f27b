// The extended arithmetic done by the x87 unit itself (x86 only): the
// reference that the software layer is tested against, bit for bit.
//
// Same names and the same results as ext_soft (extended_soft.h). Each
// operation is one instruction of the unit on the 80-bit register format;
// the value crosses into and out of the unit as a long double, which on x86
// is that very format.
//
// Two families:
//   quiet    add, sub, mul, div, ...     IEEE results, errors masked: an
//            overflow gives an infinity
//   checked  checked_add, ..., store     the unit's exception flags for that
//            one operation become errors:
//              checked_div(1.3, 0)     -> throws EZeroDivide
//              store(1E309)            -> throws EOverflow
//              checked_div(0, 0)       -> throws EInvalidOp
//              store(0.1)              -> 0.1 (the double nearest), no error
//            underflow, denormal operands and inexact results are silent.
//
// The checked operations run the instruction and read the status word in
// one asm statement, so no optimisation level can fold, move or drop the
// flag that decides. Nothing traps: the unit keeps every exception masked and
// the flags are cleared before each checked operation. Unlike the software
// layer this one has real state: the control word and the status word.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "extended_format.h"

#if !defined(__i386__) && !defined(__x86_64__)
#error "the x87 layer needs an x86 processor"
#endif

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

namespace ext_x87 {

using extended_format::biased_exponent;
using extended_format::from_bits;
using extended_format::from_integer;
using extended_format::is_infinite;
using extended_format::is_negative;
using extended_format::sign_exponent_bits;
using extended_format::significand_bits;

// The value as the unit holds it, and back.
inline long double to_long_double(Extended x) {
  long double v = 0;
  std::memcpy(&v, &x.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &x.sign_exponent, 2);
  return v;
}
inline Extended from_long_double(long double v) {
  Extended x;
  std::memcpy(&x.significand, &v, 8);
  std::memcpy(&x.sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  return x;
}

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
// Loads a control word of the caller's (tests set odd states with it).
void load_control_word(std::uint16_t word);
// The exception flags pending in the status word (low six bits).
std::uint16_t pending_flags();
// Clears the exception flags, touching the unit only when one is set.
void clear_flags();

// --- loading and inspecting (exact) ------------------------------------

inline Extended from_double(double d) {
  return from_long_double(d);
}
// Exact for an integral value below 2^64.
inline std::uint64_t to_integer(Extended x) {
  return static_cast<std::uint64_t>(to_long_double(x));
}
inline bool less(Extended a, Extended b) {
  return to_long_double(a) < to_long_double(b);
}
inline bool less_equal(Extended a, Extended b) {
  return to_long_double(a) <= to_long_double(b);
}

// --- quiet operations ----------------------------------------------------

// Each the unit's instruction, in asm: a compiler folding a / b of known
// operands would give its own NaN, not the unit's.
Extended add(Extended a, Extended b);
Extended sub(Extended a, Extended b);
Extended mul(Extended a, Extended b);
Extended div(Extended a, Extended b);
// A divisor known in advance: the same division (the software layer divides
// faster by one).
struct Divisor {
  Extended value;
};
constexpr Divisor make_divisor(Extended b) {
  return {b};
}
inline Extended div(Extended a, const Divisor& b) {
  return div(a, b.value);
}
inline Extended neg(Extended a) {
  return from_long_double(-to_long_double(a));
}
inline Extended abs(Extended a) {
  return from_long_double(__builtin_fabsl(to_long_double(a)));
}
// Rounds to an integral value, to nearest, ties to even (frndint).
Extended round_to_integer(Extended x);

// n x 10^q for |q| <= 27: the unit's own multiplication or division of the
// exact integer n by the exact power 10^|q|.
Extended scale_exact(std::uint64_t n, int q);

// --- checked operations ----------------------------------------------------

Extended checked_add(Extended a, Extended b);
Extended checked_sub(Extended a, Extended b);
Extended checked_mul(Extended a, Extended b);
Extended checked_div(Extended a, Extended b);
// Rounds to double, to nearest, ties to even; EOverflow beyond the largest
// finite double. A tiny value becomes a subnormal double or zero, silently.
double store(Extended x);

}  // namespace ext_x87
