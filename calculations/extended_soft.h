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

#include <bit>
#include <cstdint>

#include "extended_format.h"
#include "wide_arithmetic.h"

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

// The common cases inline, in the header: normal operands whose result is
// normal. Everything else goes to the general forms in extended_soft.cpp.
namespace detail {

Extended mul_general(Extended a, Extended b);
Extended round_to_integer_general(Extended x);
std::uint64_t to_integer_general(Extended x);
Extended div_general(Extended a, Extended b);
bool less_general(Extended a, Extended b);

// Both normal: exponent field 1 to 0x7FFE, integer bit set.
constexpr bool both_normal(Extended a, Extended b) {
  const unsigned ea = a.sign_exponent & extended_format::kExponentMask;
  const unsigned eb = b.sign_exponent & extended_format::kExponentMask;
  return ((a.significand & b.significand) >> 63) != 0 && ea - 1 < 0x7FFE && eb - 1 < 0x7FFE;
}

// significand (top bit set) + extra / 2^64 in units of the last place, with
// exponent field 1 to 0x7FFD: rounded to nearest, ties to even, and packed.
constexpr Extended round_normal(bool negative, int field, std::uint64_t significand,
                                std::uint64_t extra) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if ((extra > kHalf || (extra == kHalf && (significand & 1) != 0)) && ++significand == 0) {
    significand = kHalf;
    ++field;
  }
  return {significand,
          static_cast<std::uint16_t>((negative ? extended_format::kSignBit : 0) | field)};
}

// The bits below a quotient's last place, from its remainder against the
// divisor: exactly half, above or below half, or nothing.
constexpr std::uint64_t extra_of_remainder(std::uint64_t remainder, std::uint64_t divisor) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (remainder == 0) return 0;
  const std::uint64_t rest = divisor - remainder;
  return remainder > rest ? kHalf | 1 : remainder == rest ? kHalf : 1;
}

// 10^m for m = 0 to 27, exactly (5^m x 2^m, and 5^27 < 2^64), with the
// reciprocal of its significand for divisions without a divide.
struct ExactPower {
  Extended value;
  std::uint64_t reciprocal;
};
constexpr auto kExactPowersOfTen = [] {
  struct Table {
    ExactPower entry[28];
  } t{};
  std::uint64_t five = 1;
  for (int m = 0; m < 28; ++m, five *= 5) {
    Extended p = extended_format::from_integer(five);
    p.sign_exponent = static_cast<std::uint16_t>(p.sign_exponent + m);
    t.entry[m] = {p, wide::reciprocal(p.significand)};
  }
  return t;
}();

}  // namespace detail

// Truncates towards zero; exact for an integral value below 2^64. A negative
// value, a NaN or an invalid operand gives 0, a value of 2^64 or more all ones.
inline std::uint64_t to_integer(Extended x) {
  // Inline: a positive normal number from 1 to below 2^64.
  const int field = x.sign_exponent;
  if ((x.significand & extended_format::kIntegerBit) != 0 && field >= extended_format::kBias &&
      field <= extended_format::kBias + 63)
    return x.significand >> (extended_format::kBias + 63 - field);
  return detail::to_integer_general(x);
}

// False when either side is a NaN or an invalid operand; -0 equals +0.
inline bool less(Extended a, Extended b) {
  // Two positive normal numbers are ordered as their bits.
  if (detail::both_normal(a, b) && ((a.sign_exponent | b.sign_exponent) & 0x8000) == 0)
    return a.sign_exponent < b.sign_exponent ||
           (a.sign_exponent == b.sign_exponent && a.significand < b.significand);
  return detail::less_general(a, b);
}
bool less_equal(Extended a, Extended b);

// --- quiet operations ------------------------------------------------------------

Extended add(Extended a, Extended b);
Extended sub(Extended a, Extended b);

inline Extended mul(Extended a, Extended b) {
  const int field = (a.sign_exponent & extended_format::kExponentMask) +
                    (b.sign_exponent & extended_format::kExponentMask) - extended_format::kBias + 1;
  if (!detail::both_normal(a, b) || field < 2 || field > 0x7FFD) return detail::mul_general(a, b);
  wide::U128 p = wide::multiply_wide(a.significand, b.significand);
  const bool shift = (p.hi >> 63) == 0;  // the product of two in [1, 2) lies in [1, 4)
  if (shift) {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
  }
  return detail::round_normal(((a.sign_exponent ^ b.sign_exponent) & 0x8000) != 0,
                              field - (shift ? 1 : 0), p.hi, p.lo);
}

namespace detail {

// a / b for normal operands with a normal quotient, the 128 / 64-bit
// quotient given by `quotient(high, low, remainder)`; anything else by the
// general form.
template <class Quotient>
Extended divide(Extended a, Extended b, Quotient quotient) {
  // The dividend below 2^64 x the divisor, so that the quotient fills 64 bits.
  const bool shifted = a.significand >= b.significand;
  const int field = (a.sign_exponent & extended_format::kExponentMask) -
                    (b.sign_exponent & extended_format::kExponentMask) + extended_format::kBias -
                    (shifted ? 0 : 1);
  if (!both_normal(a, b) || field < 1 || field > 0x7FFD) return div_general(a, b);
  const std::uint64_t high = shifted ? a.significand >> 1 : a.significand;
  const std::uint64_t low = shifted ? a.significand << 63 : 0;
  std::uint64_t remainder = 0;
  const std::uint64_t q = quotient(high, low, remainder);
  return round_normal(((a.sign_exponent ^ b.sign_exponent) & 0x8000) != 0, field, q,
                      extra_of_remainder(remainder, b.significand));
}

}  // namespace detail

inline Extended div(Extended a, Extended b) {
  return detail::divide(a, b, [&](std::uint64_t high, std::uint64_t low, std::uint64_t& r) {
    return wide::divide_wide(high, low, b.significand, r);
  });
}

// A divisor known in advance (a table entry): with the reciprocal of its
// significand a division is two multiplications. div(a, make_divisor(b)) is
// div(a, b).
struct Divisor {
  Extended value;
  std::uint64_t reciprocal;  // 0 when b is not normal
};
constexpr Divisor make_divisor(Extended b) {
  return {b, (b.significand >> 63) != 0 ? wide::reciprocal(b.significand) : 0};
}
inline Extended div(Extended a, const Divisor& b) {
  if (b.reciprocal == 0) return div(a, b.value);
  const std::uint64_t d = b.value.significand;
  return detail::divide(a, b.value, [&](std::uint64_t high, std::uint64_t low, std::uint64_t& r) {
    return wide::divide_by_reciprocal(high, low, d, b.reciprocal, r);
  });
}

// The sign bit alone changes, whatever the pattern, as with fchs and fabs.
inline Extended neg(Extended a) {
  return {a.significand, static_cast<std::uint16_t>(a.sign_exponent ^ extended_format::kSignBit)};
}
inline Extended abs(Extended a) {
  return {a.significand, static_cast<std::uint16_t>(a.sign_exponent & ~extended_format::kSignBit)};
}
// Rounds to an integral value, to nearest, ties to even (frndint).
inline Extended round_to_integer(Extended x) {
  using namespace extended_format;
  const int field = x.sign_exponent & kExponentMask;
  // Inline: a normal number from 1 to below 2^63, which has fraction bits.
  if ((x.significand & kIntegerBit) == 0 || field < kBias || field >= kBias + 63)
    return detail::round_to_integer_general(x);
  const int fraction_bits = kBias + 63 - field;  // 1 to 63
  std::uint64_t whole = x.significand >> fraction_bits;
  const std::uint64_t rest = x.significand << (64 - fraction_bits);  // in units of 2^-64
  if (rest > kIntegerBit || (rest == kIntegerBit && (whole & 1) != 0)) ++whole;
  const int shift = std::countl_zero(whole);
  return {whole << shift,
          static_cast<std::uint16_t>((x.sign_exponent & kSignBit) | (kBias + 63 - shift))};
}

// n x 10^q for |q| <= 27: one correctly rounded operation of the exact
// integer n with the exact power 10^|q|, as mul or div would give it; the
// division is done with the power's reciprocal.
//   scale_exact(12, -1)  -> the extended value nearest to 1.2
//   scale_exact(7, 27)   -> 7E27, exactly
inline Extended scale_exact(std::uint64_t n, int q) {
  const Extended a = from_integer(n);
  if (q == 0 || n == 0) return a;
  if (q > 0) return mul(a, detail::kExactPowersOfTen.entry[q].value);
  const detail::ExactPower& p = detail::kExactPowersOfTen.entry[-q];
  const std::uint64_t d = p.value.significand;
  const bool shifted = a.significand >= d;
  const std::uint64_t high = shifted ? a.significand >> 1 : a.significand;
  const std::uint64_t low = shifted ? a.significand << 63 : 0;
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = wide::divide_by_reciprocal(high, low, d, p.reciprocal, remainder);
  const int field =
      a.sign_exponent - p.value.sign_exponent + extended_format::kBias - (shifted ? 0 : 1);
  return detail::round_normal(false, field, quotient, detail::extra_of_remainder(remainder, d));
}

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
