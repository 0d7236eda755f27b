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
// raised. The unit-state functions keep the shared interface
// (extended_operations.inc): reset_unit() and ScopedWorkingState do nothing,
// control_word() always gives the working word 0x037F and pending_flags()
// always 0.
//
// Every rounding goes through detail::rounds_up, and every normal result of
// the fast paths through the kernels below it (product, quotient,
// nearest_integer), which decimal_digits (extended_soft_decimal.inc) works
// with directly, without packing a value between its steps.
#pragma once

#include <bit>
#include <cstdint>

#include "decimal_digits.h"
#include "extended_format.h"
#include "puissances_dix_tables.h"
#include "wide_arithmetic.h"

namespace ext_soft {

#include "extended_operations.inc"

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

// --- the kernels ---------------------------------------------------------------

namespace detail {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

// The one rounding rule: `extra`, the bits below the last place of `kept` in
// units of 2^-64 of that place, rounds it up, to nearest, ties to even.
constexpr bool rounds_up(std::uint64_t kept, std::uint64_t extra) {
  return extra > kHalf || (extra == kHalf && (kept & 1) != 0);
}

// The bits below a quotient's last place, from its remainder against the
// divisor: exactly half, above or below half, or nothing.
constexpr std::uint64_t extra_of_remainder(std::uint64_t remainder, std::uint64_t divisor) {
  if (remainder == 0) return 0;
  const std::uint64_t rest = divisor - remainder;
  return remainder > rest ? kHalf | 1 : remainder == rest ? kHalf : 1;
}

// A positive normal value: significand with its top bit set, exponent field.
struct Normal {
  std::uint64_t significand;
  int field;
};

// significand (top bit set) + extra / 2^64 units of the last place, rounded;
// a carry out of the significand raises the field.
constexpr Normal round_normal(int field, std::uint64_t significand, std::uint64_t extra) {
  if (rounds_up(significand, extra) && ++significand == 0) {
    significand = kHalf;
    ++field;
  }
  return {significand, field};
}

constexpr Extended pack(bool negative, Normal n) {
  return {n.significand,
          static_cast<std::uint16_t>((negative ? extended_format::kSignBit : 0) | n.field)};
}

// The rounded product of two significands (top bits set) whose fields add
// up, less the bias, to field - 1; the caller has checked that the result
// stays normal.
constexpr Normal product(std::uint64_t a, std::uint64_t b, int field) {
  wide::U128 p = wide::multiply_wide(a, b);
  if ((p.hi >> 63) == 0) {  // the product of two in [1, 2) lies in [1, 4)
    p = wide::doubled(p);
    --field;
  }
  return round_normal(field, p.hi, p.lo);
}

// The dividend's significand placed below 2^64 x the divisor's, so that the
// quotient fills 64 bits: the high and low words, and whether it moved.
struct Dividend {
  std::uint64_t high, low;
  bool shifted;
};
constexpr Dividend dividend(std::uint64_t a, std::uint64_t b) {
  const bool shifted = a >= b;
  return {shifted ? a >> 1 : a, shifted ? a << 63 : 0, shifted};
}

// The rounded quotient of two significands (top bits set) for a dividend
// placed by dividend(), the 128 / 64-bit quotient given by
// `quotient(high, low, remainder)`; field is the fields' difference plus the
// bias, less one when the dividend did not move.
template <class Quotient>
constexpr Normal quotient(const Dividend& n, std::uint64_t b, int field, Quotient quotient_of) {
  std::uint64_t remainder = 0;
  const std::uint64_t q = quotient_of(n.high, n.low, remainder);
  return round_normal(field, q, extra_of_remainder(remainder, b));
}

// A significand with `fraction_bits` (1 to 63) bits below the binary point,
// rounded to the nearest integer.
constexpr std::uint64_t nearest_integer(std::uint64_t significand, int fraction_bits) {
  const std::uint64_t whole = significand >> fraction_bits;
  return whole + (rounds_up(whole, significand << (64 - fraction_bits)) ? 1 : 0);
}

// Both normal: exponent field 1 to 0x7FFE, integer bit set.
constexpr bool both_normal(Extended a, Extended b) {
  const unsigned ea = a.sign_exponent & extended_format::kExponentMask;
  const unsigned eb = b.sign_exponent & extended_format::kExponentMask;
  return ((a.significand & b.significand) >> 63) != 0 && ea - 1 < 0x7FFE && eb - 1 < 0x7FFE;
}

constexpr bool negative_product(Extended a, Extended b) {
  return ((a.sign_exponent ^ b.sign_exponent) & extended_format::kSignBit) != 0;
}

// A number or an infinity as a signed integer whose order is the numbers'
// order: its magnitude (the weight of its exponent above the significand),
// complemented for a negative sign, which puts -0 just below +0: the
// comparisons mend that. The complement is taken with a mask rather than a
// branch on the sign, which random signs would mispredict. Where there is no
// 128-bit type, a signed high word and a low word compared in turn.
#if defined(__SIZEOF_INT128__)
using OrderKey = __int128;
constexpr OrderKey key_of(std::uint64_t weight, Extended x) {
  const auto mask = static_cast<std::uint64_t>(static_cast<std::int16_t>(x.sign_exponent) >> 15);
  return static_cast<OrderKey>(static_cast<unsigned __int128>(weight ^ mask) << 64 |
                               (x.significand ^ mask));
}
#else
struct OrderKey {
  std::int64_t high;
  std::uint64_t low;
  constexpr bool operator<(const OrderKey& o) const {
    return (high < o.high) | ((high == o.high) & (low < o.low));
  }
};
constexpr OrderKey key_of(std::uint64_t weight, Extended x) {
  const auto mask = static_cast<std::uint64_t>(static_cast<std::int16_t>(x.sign_exponent) >> 15);
  return {static_cast<std::int64_t>(weight ^ mask), x.significand ^ mask};
}
#endif
// A normal number weighs its exponent field.
constexpr OrderKey normal_key(Extended x) {
  return key_of(x.sign_exponent & extended_format::kExponentMask, x);
}
// Any number or infinity; a pseudo-denormal weighs like exponent field 1,
// whose numbers it continues.
constexpr OrderKey order_key(Extended x) {
  const std::uint64_t field = x.sign_exponent & extended_format::kExponentMask;
  const std::uint64_t top = x.significand >> 63;
  return key_of(field > top ? field : top, x);
}
// Both zeros, of whatever signs: their complemented keys differ.
constexpr bool both_zero(Extended a, Extended b) {
  return ((a.significand | b.significand) == 0) &
         (((a.sign_exponent | b.sign_exponent) & extended_format::kExponentMask) == 0);
}
// A number or an infinity: not a NaN, nor an invalid encoding.
constexpr bool comparable(Extended x) {
  const unsigned field = x.sign_exponent & extended_format::kExponentMask;
  const bool integer_bit = (x.significand >> 63) != 0;
  return (field == 0) |
         (integer_bit & ((field != extended_format::kExponentMask) | ((x.significand << 1) == 0)));
}

// The general forms, in extended_soft.cpp: every case the inline paths leave.
Extended add_general(Extended a, Extended b);
Extended sub_general(Extended a, Extended b);
Extended mul_general(Extended a, Extended b);
Extended round_to_integer_general(Extended x);
std::uint64_t to_integer_general(Extended x);
Extended div_general(Extended a, Extended b);

// a + b for normal operands, b's sign bit flipped by `flip` (0 or 0x8000)
// for a subtraction, when the result is normal: the larger magnitude first,
// the smaller aligned to it (the bits shifted out beyond 64 places kept as a
// sticky bit), added or subtracted as 128-bit numbers, normalised and
// rounded once. The order, the signs and the distance are taken by
// selections rather than branches, which random operands would mispredict.
// False, with nothing written, when the result is zero, below the normal
// range or beyond it: the general form takes those.
inline bool sum_of_normals(Extended a, Extended b, std::uint16_t flip, Extended& result) {
  const auto b_sign_exponent = static_cast<std::uint16_t>(b.sign_exponent ^ flip);
  const unsigned fa = a.sign_exponent & extended_format::kExponentMask;
  const unsigned fb = b_sign_exponent & extended_format::kExponentMask;
  const bool b_larger = (fa < fb) | ((fa == fb) & (a.significand < b.significand));
  const std::uint64_t big = b_larger ? b.significand : a.significand;
  const std::uint64_t small = b_larger ? a.significand : b.significand;
  const unsigned big_field = b_larger ? fb : fa;
  const unsigned distance = big_field - (b_larger ? fa : fb);
  const bool negative = ((b_larger ? b_sign_exponent : a.sign_exponent) >> 15) != 0;
  const std::uint64_t subtract = ((a.sign_exponent ^ b_sign_exponent) >> 15) & 1;

  // The smaller significand shifted right by the distance, as (aligned,
  // extra); from 64 places on only a sticky bit stands for what is lost.
  const unsigned d = distance > 127 ? 127 : distance;
  const unsigned r = d & 63;
  const std::uint64_t kept = small >> r;
  const std::uint64_t lost = (small << 1) << (63 - r);  // small << (64 - r), 0 for r = 0
  const bool far = d >= 64;
  const std::uint64_t aligned = far ? 0 : kept;
  const std::uint64_t extra = far ? kept | (lost != 0 ? 1 : 0) : lost;

  // big:0 plus aligned:extra, or plus its complement and one.
  const std::uint64_t mask = 0 - subtract;
  const std::uint64_t low = (extra ^ mask) + subtract;
  const std::uint64_t carry_low = low < subtract ? 1 : 0;
  const std::uint64_t partial = big + (aligned ^ mask);
  std::uint64_t high = partial + carry_low;
  const bool carried = (subtract == 0) & (high < big);
  if (high == 0) return false;  // cancellation of the whole upper word
  int field;
  std::uint64_t significand, below;
  if (carried) {
    significand = (high >> 1) | kHalf;
    below = (high << 63) | (low >> 1) | (low & 1);
    field = static_cast<int>(big_field) + 1;
  } else {
    const int shift = std::countl_zero(high);
    significand = (high << shift) | ((low >> 1) >> (63 - shift));
    below = low << shift;
    field = static_cast<int>(big_field) - shift;
  }
  if (field < 1) return false;
  const Normal rounded = round_normal(field, significand, below);
  if (rounded.field > 0x7FFE) return false;
  result = pack(negative, rounded);
  return true;
}

// The exponent field of a x b before normalisation, for normal operands
// whose product is normal; false for any other.
constexpr bool normal_product(Extended a, Extended b, int& field) {
  field = (a.sign_exponent & extended_format::kExponentMask) +
          (b.sign_exponent & extended_format::kExponentMask) - extended_format::kBias + 1;
  return both_normal(a, b) && field >= 2 && field <= 0x7FFD;
}
constexpr Extended normal_product_of(Extended a, Extended b, int field) {
  return pack(negative_product(a, b), product(a.significand, b.significand, field));
}

// a / b for normal operands with a normal quotient, the 128 / 64-bit
// quotient given by `quotient_of(high, low, remainder)`; anything else by the
// general form.
template <class Quotient>
bool quotient_of_normals(Extended a, Extended b, Quotient quotient_of, Extended& result) {
  const Dividend n = dividend(a.significand, b.significand);
  const int field = (a.sign_exponent & extended_format::kExponentMask) -
                    (b.sign_exponent & extended_format::kExponentMask) + extended_format::kBias -
                    (n.shifted ? 0 : 1);
  if (!both_normal(a, b) || field < 1 || field > 0x7FFD) return false;
  result = pack(negative_product(a, b), quotient(n, b.significand, field, quotient_of));
  return true;
}
template <class Quotient>
Extended divide(Extended a, Extended b, Quotient quotient_of) {
  Extended r;
  if (quotient_of_normals(a, b, quotient_of, r)) return r;
  return div_general(a, b);
}

// The 128 / 64-bit quotient by the divisor's significand.
inline bool quotient_of_normals(Extended a, Extended b, Extended& result) {
  return quotient_of_normals(
      a, b,
      [&](std::uint64_t high, std::uint64_t low, std::uint64_t& r) {
        return wide::divide_wide(high, low, b.significand, r);
      },
      result);
}

// floor(2^191 / d) for a significand d above 2^63: 128 bits, the top one
// set, for quotient_by_inverse.
constexpr wide::U128 inverse(std::uint64_t d) {
  std::uint64_t remainder = 0;
  const std::uint64_t high = wide::divide_wide(kHalf, 0, d, remainder);
  const std::uint64_t low = wide::divide_wide(remainder, 0, d, remainder);
  return {high, low};
}

// The rounded quotient of two significands a and d (top bits set, d above
// 2^63) by one product with inverse = inverse(d), when that product settles
// the rounding; false when it cannot, and the caller divides. field is that
// of a quotient in [1, 2), the fields' difference plus the bias.
//
// Why the result is the correctly rounded quotient whenever this answers:
// let X = a x 2^127 / d, the quotient as a real with 127 bits below its
// binary point, in [2^126, 2^128). With R = inverse = floor(2^191 / d),
// 2^191 / d - 1 < R <= 2^191 / d, so a x R / 2^64 lies in (X - 1, X], and
// P = a x R.hi + floor(a x R.lo / 2^64), which is floor(a x R / 2^64), lies in
// (X - 2, X]: P is X less an error e, 0 <= e < 2.
// - P >= 2^127: X too, so both have the same last place. Split P into kept
//   (high word) and extra (low word): while extra <= 2^64 - 3, X has the same
//   kept word and its own extra in [extra, extra + 2); it rounds as extra does
//   unless extra is 2^63 - 1 or 2^63. Beyond 2^64 - 3, X may reach kept + 1,
//   but it lies within 2 units of it either way and rounds to kept + 1, as
//   extra (above half) does, the carry out of the significand included.
// - P < 2^127: shifted by one place, P' = 2P and X' = 2X differ by less than
//   4, and the same reasoning holds with 4 for 2, extra being then within
//   2^63 - 3 .. 2^63 in doubt; and if X itself is at or above 2^127 (it is
//   then below 2^127 + 1, so it rounds down to 2^127), P is 2^127 - 1, P' has
//   kept 2^64 - 1 and extra 2^64 - 2, which rounds up, carries, and raises
//   the field back: 2^127 again.
// So extra in 2^63 - 4 .. 2^63 is the only doubt. For a = n x 2^t and
// d = 5^m x 2^s the extra of X is 2^64 x j / 5^m for some whole j, and
// 5^m is odd: its distance to half is at least 2^63 / 5^m, over 4 up to
// m = 26, so the doubt arises for 10^27 alone.
// P split into kept and extra, one place up when below 2^127 (below 1).
struct InverseProduct {
  std::uint64_t kept, extra;
  unsigned below;
};
constexpr InverseProduct product_by_inverse(std::uint64_t a, wide::U128 inverse) {
  const wide::U128 high = wide::multiply_wide(a, inverse.hi);
  const std::uint64_t low = wide::multiply_wide(a, inverse.lo).hi;
  const std::uint64_t sum = high.lo + low;
  const std::uint64_t top = high.hi + (sum < low ? 1 : 0);
  // Below 2^127, one place up: a shift of 0 or 1, without a branch.
  const unsigned below = static_cast<unsigned>(~top >> 63);
  return {(top << below) | ((sum >> 63) & below), sum << below, below};
}
constexpr bool quotient_by_inverse(std::uint64_t a, wide::U128 inverse, int field, Normal& result) {
  const InverseProduct p = product_by_inverse(a, inverse);
  if (p.extra - (kHalf - 4) <= 4) return false;
  result = round_normal(field - static_cast<int>(p.below), p.kept, p.extra);
  return true;
}
// The same for d the significand of 10^m, m from 1 to 26, and any a (every
// significand is a whole n x 2^0): as shown above, the extra never falls in
// doubt, so neither the test nor a division to fall back on.
constexpr Normal quotient_by_inverse_of_power(std::uint64_t a, wide::U128 inverse, int field) {
  const InverseProduct p = product_by_inverse(a, inverse);
  return round_normal(field - static_cast<int>(p.below), p.kept, p.extra);
}

// The first table's entries up to 10^27 are the powers themselves, 5^m x 2^m
// (5^27 < 2^64), as the quotients by their inverses and scale_exact take them.
constexpr bool exact_up_to_27(const Extended (&table)[32]) {
  std::uint64_t five = 1;
  for (int m = 0; m < 28; ++m, five *= 5) {
    Extended p = extended_format::from_integer(five);
    p.sign_exponent = static_cast<std::uint16_t>(p.sign_exponent + m);
    if (!(table[m] == p)) return false;
  }
  return true;
}
static_assert(exact_up_to_27(puissances_dix::kPremiere));

// n / 10^m, n not zero, m from 1 to 27, by the product with the power's
// inverse and, where that leaves the rounding in doubt, by the division
// itself (by the power's reciprocal): for 10^27, whose quotients may fall in
// doubt. Out of line (extended_soft.cpp) and cold, so that the common path
// keeps its registers for itself: nothing is live across the call, whose
// result is the answer.
[[gnu::cold]] Extended quotient_by_power(std::uint64_t n, int m);

// A table of powers of ten as the scalings' steps by the kernels take them:
// for entry i the significand a product takes, the inverse a quotient takes
// (quotient_by_inverse), and what each adds to the field of the other
// operand. Each kind in an array of its own, so that an entry is at its
// index times 8 or 4 from the table's start, with no multiplication to find
// it.
template <int N>
struct Steps {
  std::uint64_t significand[N];
  std::uint64_t inverse_high[N];
  std::uint64_t inverse_low[N];
  int up[N];    // the product's field, less x's, when it lies in [2, 4)
  int down[N];  // the quotient's field, less x's, when it lies in [1, 2)
};
// Entry i of `table` at [i + first]; an entry whose significand is 2^63 has
// no inverse (floor(2^191 / 2^63) needs 129 bits), left 0: it is only ever
// multiplied by.
template <int N>
constexpr Steps<N> steps_of(const Extended* table, int first) {
  Steps<N> t{};
  for (int i = first; i < N; ++i) {
    const Extended p = table[i - first];
    const int field = p.sign_exponent & extended_format::kExponentMask;
    t.significand[i] = p.significand;
    if (p.significand != kHalf) {
      const wide::U128 r = inverse(p.significand);
      t.inverse_high[i] = r.hi;
      t.inverse_low[i] = r.lo;
    }
    t.up[i] = field - extended_format::kBias + 1;
    t.down[i] = extended_format::kBias - field;
  }
  return t;
}
// The three tables by the indexes facteurs gives: the first by m, 10^0 to
// 10^31 (exact up to 10^27), the second and third from 1 (0 stands for no
// step and is empty).
struct ScaleSteps {
  Steps<32> first;
  Steps<16> second;
  Steps<10> third;
};
inline constexpr ScaleSteps kScaleSteps = {steps_of<32>(puissances_dix::kPremiere, 0),
                                           steps_of<16>(puissances_dix::kDeuxieme, 1),
                                           steps_of<10>(puissances_dix::kTroisieme, 1)};

// x times entry i, rounded once, as mul; the caller has checked that the
// product stays normal.
template <int N>
constexpr Normal step_up(Normal x, const Steps<N>& t, int i) {
  return product(x.significand, t.significand[i], x.field + t.up[i]);
}
// x divided by entry i, rounded once, as div, into x; false, x unchanged,
// where the product by the inverse leaves the rounding in doubt.
template <int N>
constexpr bool step_down(Normal& x, const Steps<N>& t, int i) {
  return quotient_by_inverse(x.significand, {t.inverse_high[i], t.inverse_low[i]},
                             x.field + t.down[i], x);
}

// x divided by entry m of the first table, m from 1 to 26, an exact power,
// rounded once.
constexpr Normal step_down_by_power(Normal x, const Steps<32>& t, int m) {
  return quotient_by_inverse_of_power(x.significand, {t.inverse_high[m], t.inverse_low[m]},
                                      x.field + t.down[m]);
}

// n, not zero, as a normal value: its significand and field.
constexpr Normal normal_of_integer(std::uint64_t n) {
  const int shift = std::countl_zero(n);
  return {n << shift, extended_format::kBias + 63 - shift};
}

}  // namespace detail

// --- loading and comparing ------------------------------------------------------

inline std::uint64_t to_integer(Extended x) {
  // Inline: a positive normal number from 1 to below 2^64.
  const int field = x.sign_exponent;
  if ((x.significand & extended_format::kIntegerBit) != 0 && field >= extended_format::kBias &&
      field <= extended_format::kBias + 63)
    return x.significand >> (extended_format::kBias + 63 - field);
  return detail::to_integer_general(x);
}

// Without a branch on the operands' classes, which a mix of zeros,
// denormals, infinities and NaNs would mispredict: each side becomes a key
// whose order is the numbers' order, and a NaN or an invalid operand clears
// the answer.
inline bool less(Extended a, Extended b) {
  if (detail::both_normal(a, b)) return detail::normal_key(a) < detail::normal_key(b);
  const bool below = detail::order_key(a) < detail::order_key(b) && !detail::both_zero(a, b);
  const bool numbers = detail::comparable(a) && detail::comparable(b);
  return numbers & below;
}
inline bool less_equal(Extended a, Extended b) {
  if (detail::both_normal(a, b)) return !(detail::normal_key(b) < detail::normal_key(a));
  const bool above = detail::order_key(b) < detail::order_key(a) && !detail::both_zero(a, b);
  const bool numbers = detail::comparable(a) && detail::comparable(b);
  return numbers & !above;
}

// --- quiet operations ------------------------------------------------------------

inline Extended add(Extended a, Extended b) {
  Extended r;
  if (detail::both_normal(a, b) && detail::sum_of_normals(a, b, 0, r)) return r;
  return detail::add_general(a, b);
}
inline Extended sub(Extended a, Extended b) {
  Extended r;
  if (detail::both_normal(a, b) && detail::sum_of_normals(a, b, extended_format::kSignBit, r))
    return r;
  return detail::sub_general(a, b);
}

inline Extended mul(Extended a, Extended b) {
  int field;
  if (!detail::normal_product(a, b, field)) return detail::mul_general(a, b);
  return detail::normal_product_of(a, b, field);
}

inline Extended div(Extended a, Extended b) {
  Extended r;
  if (detail::quotient_of_normals(a, b, r)) return r;
  return detail::div_general(a, b);
}

// With the reciprocal of its significand a division is two multiplications.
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

inline Extended neg(Extended a) {
  return {a.significand, static_cast<std::uint16_t>(a.sign_exponent ^ extended_format::kSignBit)};
}
inline Extended abs(Extended a) {
  return {a.significand, static_cast<std::uint16_t>(a.sign_exponent & ~extended_format::kSignBit)};
}

inline Extended round_to_integer(Extended x) {
  using namespace extended_format;
  const int field = x.sign_exponent & kExponentMask;
  // Inline: a normal number from 1 to below 2^63, which has fraction bits.
  if ((x.significand & kIntegerBit) == 0 || field < kBias || field >= kBias + 63)
    return detail::round_to_integer_general(x);
  const std::uint64_t whole = detail::nearest_integer(x.significand, kBias + 63 - field);
  const int shift = std::countl_zero(whole);
  return {whole << shift,
          static_cast<std::uint16_t>((x.sign_exponent & kSignBit) | (kBias + 63 - shift))};
}

// Both operands are normal and so is the result (n x 10^27 < 2^154, n /
// 10^27 > 2^-90): the kernels alone. The quotient by one product with the
// power's inverse, or by the division for 10^27, where that product may leave
// the rounding in doubt.
inline Extended scale_exact(std::uint64_t n, int q) {
  using detail::kScaleSteps;
  if (n == 0) return {0, 0};
  const detail::Normal x = detail::normal_of_integer(n);
  if (q == 0) return detail::pack(false, x);
  if (q > 0) return detail::pack(false, detail::step_up(x, kScaleSteps.first, q));
  // 10^27, the one power whose inverse may leave the rounding in doubt.
  if (q == -27) [[unlikely]]
    return detail::quotient_by_power(n, 27);
  return detail::pack(false, detail::step_down_by_power(x, kScaleSteps.first, -q));
}

#include "extended_scaling.inc"
#include "extended_soft_decimal.inc"

namespace detail {

// scale_by_power_of_ten(from_integer(n), q) itself, out of line
// (extended_soft.cpp): zero, scales where a step may overflow or fall among
// the denormals, and quotients whose rounding the inverse leaves in doubt.
Extended scale_integer_general(std::uint64_t n, int q);

// Scales from 10^-4931 to 10^4912, whose every step stays normal from any n
// from 1 to 2^64 - 1 (scaling up, each step lies between n and n x 10^q <
// 2^64 x 10^4912, below the largest extended value; down, between n and
// 10^-4931, above the smallest normal one).
constexpr int kLowestNormalScale = -4931;
constexpr int kHighestNormalScale = 4912;

}  // namespace detail

// The steps of scale_by_power_of_ten on the kernels, while every step
// stays normal. Anything else, and a quotient whose rounding the product by
// the inverse leaves in doubt, by scale_by_power_of_ten itself, which rounds
// each step the same way: that call is the answer, so nothing but n and q is
// kept for it.
inline Extended scale_integer(std::uint64_t n, int q) {
  if (n == 0 || q < detail::kLowestNormalScale || q > detail::kHighestNormalScale)
    return detail::scale_integer_general(n, q);
  detail::Normal x = detail::normal_of_integer(n);
  if (!decimal::scaled_by_steps<false>(x, puissances_dix::facteurs(q), q > 0))
    return detail::scale_integer_general(n, q);
  return detail::pack(false, x);
}

}  // namespace ext_soft
