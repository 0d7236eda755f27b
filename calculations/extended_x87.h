// The extended arithmetic done by the x87 unit itself (x86 only): the
// reference that the software layer is tested against, bit for bit.
//
// The operations of extended_operations.inc, with the results of ext_soft
// (extended_soft.h); decimal_digits is composed from them. Each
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

#include "decimal_digits.h"
#include "extended_format.h"
#include "puissances_dix_tables.h"

#if !defined(__i386__) && !defined(__x86_64__)
#error "the x87 layer needs an x86 processor"
#endif

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

namespace ext_x87 {

#include "extended_operations.inc"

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

class ScopedWorkingState {
 public:
  ScopedWorkingState();
  ~ScopedWorkingState();
  ScopedWorkingState(const ScopedWorkingState&) = delete;
  ScopedWorkingState& operator=(const ScopedWorkingState&) = delete;

 private:
  std::uint16_t saved_control_;
};

// Loads a control word of the caller's (tests set odd states with it).
void load_control_word(std::uint16_t word);

// --- what the unit does in one instruction, inline ------------------------

inline Extended from_double(double d) {
  return from_long_double(d);
}
inline std::uint64_t to_integer(Extended x) {
  return static_cast<std::uint64_t>(to_long_double(x));
}
inline bool less(Extended a, Extended b) {
  return to_long_double(a) < to_long_double(b);
}
inline bool less_equal(Extended a, Extended b) {
  return to_long_double(a) <= to_long_double(b);
}
inline Extended neg(Extended a) {
  return from_long_double(-to_long_double(a));
}
inline Extended abs(Extended a) {
  return from_long_double(__builtin_fabsl(to_long_double(a)));
}

// The arithmetic is the unit's instruction, in asm (extended_x87.cpp): a
// compiler folding a / b of known operands would give its own NaN, not the
// unit's. So a divisor known in advance goes through it too.
#include "extended_composed.inc"

}  // namespace ext_x87
