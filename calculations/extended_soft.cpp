#include "extended_soft.h"

#include <bit>
#include <cstring>
#include <utility>

#include "wide_arithmetic.h"

namespace ext_soft {
namespace {

using namespace extended_format;
using Flags = std::uint16_t;

using detail::kHalf;
using detail::rounds_up;
constexpr int kMaxExponentField = 0x7FFE;

// A number taken apart: its value is significand x 2^(exponent - bias - 63).
// A denormal or pseudo-denormal weighs its significand like exponent 1.
struct Parts {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Parts parts_of(Extended x) {
  const int field = biased_exponent(x);
  return {is_negative(x), field == 0 ? 1 : field, x.significand};
}

// The significand's top bit set, the exponent lowered to match; not zero.
Parts normalized(Parts p) {
  const int shift = std::countl_zero(p.significand);
  p.significand <<= shift;
  p.exponent -= shift;
  return p;
}

Extended zero(bool negative) {
  return {0, negative ? kSignBit : std::uint16_t{0}};
}
Extended infinity(bool negative) {
  return {kIntegerBit, static_cast<std::uint16_t>((negative ? kSignBit : 0) | kExponentMask)};
}

// (significand, extra) shifted right by n bits as one 128-bit number, the
// bits shifted out kept as a sticky 1 in the last bit of extra.
void shift_right_jamming(std::uint64_t& significand, std::uint64_t& extra, int n) {
  if (n == 0) return;
  if (n < 64) {
    const bool lost = (extra << (64 - n)) != 0;
    extra = (significand << (64 - n)) | (extra >> n) | (lost ? 1 : 0);
    significand >>= n;
  } else if (n == 64) {
    extra = significand | (extra != 0 ? 1 : 0);
    significand = 0;
  } else if (n < 128) {
    const bool lost = (significand << (128 - n)) != 0 || extra != 0;
    extra = (significand >> (n - 64)) | (lost ? 1 : 0);
    significand = 0;
  } else {
    extra = (significand | extra) != 0 ? 1 : 0;
    significand = 0;
  }
}

// (significand + extra / 2^64) x 2^(exponent - bias - 63), the significand's
// top bit set, rounded into the format: to a denormal below the normal range,
// to an infinity (and the overflow flag) above it.
Extended round_and_pack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
                        Flags& flags) {
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (exponent <= 0) {
    // Onto the denormals' grid, then rounded; a denormal that rounds up to
    // 2^-16382 is the smallest normal, with exponent field 1.
    shift_right_jamming(significand, extra, 1 - exponent);
    if (rounds_up(significand, extra)) ++significand;
    const std::uint16_t field = (significand & kIntegerBit) ? 1 : 0;
    return {significand, static_cast<std::uint16_t>(sign | field)};
  }
  const detail::Normal rounded = detail::round_normal(exponent, significand, extra);
  if (rounded.field > kMaxExponentField) {
    flags |= kFlagOverflow;
    return infinity(negative);
  }
  return detail::pack(negative, rounded);
}

// As round_and_pack, from a significand that may have leading zeros (the
// sticky bit of extra, if any, stays below the rounding place). Zero stays a
// zero of the given sign.
Extended normalize_round_and_pack(bool negative, int exponent, std::uint64_t significand,
                                  std::uint64_t extra, Flags& flags) {
  if (significand == 0) {
    if (extra == 0) return zero(negative);
    significand = extra;
    extra = 0;
    exponent -= 64;
  }
  if (const int shift = std::countl_zero(significand); shift != 0) {
    significand = (significand << shift) | (extra >> (64 - shift));
    extra <<= shift;
    exponent -= shift;
  }
  return round_and_pack(negative, exponent, significand, extra, flags);
}

// --- NaNs and invalid operands -----------------------------------------------

Extended quieted(Extended nan) {
  return {nan.significand | kQuietBit, nan.sign_exponent};
}

bool is_nan_kind(OperandKind k) {
  return k == OperandKind::QuietNaN || k == OperandKind::SignallingNaN;
}

// The result of a two-operand operation when an operand is a NaN or invalid,
// as the unit delivers it with the invalid exception masked: an invalid
// encoding gives the default NaN; a signalling NaN raises the invalid flag
// and is quieted; a quiet NaN wins over a signalling one; of two NaNs of one
// kind the one with the larger significand wins, and of two that differ only
// in sign the positive one. False when both operands are numbers or
// infinities.
bool nan_operand(Extended a, Extended b, Extended& result, Flags& flags) {
  const OperandKind ka = operand_kind(a), kb = operand_kind(b);
  if (ka == OperandKind::Invalid || kb == OperandKind::Invalid) {
    flags |= kFlagInvalid;
    result = default_nan();
    return true;
  }
  const bool nan_a = is_nan_kind(ka), nan_b = is_nan_kind(kb);
  if (!nan_a && !nan_b) return false;
  if (ka == OperandKind::SignallingNaN || kb == OperandKind::SignallingNaN) flags |= kFlagInvalid;
  if (!nan_a || !nan_b) {
    result = quieted(nan_a ? a : b);
  } else if (ka != kb) {
    result = quieted(ka == OperandKind::QuietNaN ? a : b);
  } else if (a.significand != b.significand) {
    result = quieted(a.significand > b.significand ? a : b);
  } else {
    result = quieted(is_negative(a) ? b : a);
  }
  return true;
}

Extended invalid(Flags& flags) {
  flags |= kFlagInvalid;
  return default_nan();
}

// --- the four operations -------------------------------------------------------

// |a| + |b| with the given sign; a.exponent >= b.exponent.
Extended add_magnitudes(Parts a, Parts b, bool negative, Flags& flags) {
  std::uint64_t b_significand = b.significand, extra = 0;
  shift_right_jamming(b_significand, extra, a.exponent - b.exponent);
  std::uint64_t sum = a.significand + b_significand;
  int exponent = a.exponent;
  if (sum < a.significand) {  // carried out of bit 63
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exponent;
  }
  return normalize_round_and_pack(negative, exponent, sum, extra, flags);
}

// |a| - |b|, negated when `negative`; an exact zero is +0.
Extended subtract_magnitudes(Parts a, Parts b, bool negative, Flags& flags) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
    negative = !negative;
  }
  if (a.exponent == b.exponent && a.significand == b.significand) return zero(false);
  std::uint64_t b_significand = b.significand, extra = 0;
  shift_right_jamming(b_significand, extra, a.exponent - b.exponent);
  const std::uint64_t low = 0 - extra;
  const std::uint64_t high = a.significand - b_significand - (extra != 0 ? 1 : 0);
  return normalize_round_and_pack(negative, a.exponent, high, low, flags);
}

// a + b, b's sign taken as `b_negative` (flipped for a subtraction).
Extended sum(Extended a, Extended b, bool b_negative, Flags& flags) {
  const bool a_infinite = is_infinite(a), b_infinite = is_infinite(b);
  if (a_infinite || b_infinite) {
    if (a_infinite && b_infinite && is_negative(a) != b_negative) return invalid(flags);
    return a_infinite ? a : infinity(b_negative);
  }
  Parts pa = parts_of(a), pb = parts_of(b);
  pb.negative = b_negative;
  if (pa.negative == pb.negative) {
    if (pa.exponent < pb.exponent) std::swap(pa, pb);
    return add_magnitudes(pa, pb, pa.negative, flags);
  }
  return subtract_magnitudes(pa, pb, pa.negative, flags);
}

Extended add_flags(Extended a, Extended b, Flags& flags) {
  Extended nan;
  if (nan_operand(a, b, nan, flags)) return nan;
  return sum(a, b, is_negative(b), flags);
}

Extended sub_flags(Extended a, Extended b, Flags& flags) {
  Extended nan;
  if (nan_operand(a, b, nan, flags)) return nan;
  return sum(a, b, !is_negative(b), flags);
}

Extended mul_flags(Extended a, Extended b, Flags& flags) {
  Extended nan;
  if (nan_operand(a, b, nan, flags)) return nan;
  const bool negative = is_negative(a) != is_negative(b);
  const bool a_infinite = is_infinite(a), b_infinite = is_infinite(b);
  if (a_infinite || b_infinite) {
    if (is_zero(a) || is_zero(b)) return invalid(flags);
    return infinity(negative);
  }
  if (is_zero(a) || is_zero(b)) return zero(negative);
  const Parts pa = normalized(parts_of(a)), pb = normalized(parts_of(b));
  const wide::U128 product = wide::multiply_wide(pa.significand, pb.significand);
  return normalize_round_and_pack(negative, pa.exponent + pb.exponent - kBias + 1, product.hi,
                                  product.lo, flags);
}

Extended div_flags(Extended a, Extended b, Flags& flags) {
  Extended nan;
  if (nan_operand(a, b, nan, flags)) return nan;
  const bool negative = is_negative(a) != is_negative(b);
  const bool a_infinite = is_infinite(a), b_infinite = is_infinite(b);
  if (a_infinite) return b_infinite ? invalid(flags) : infinity(negative);
  if (b_infinite) return zero(negative);
  if (is_zero(b)) {
    if (is_zero(a)) return invalid(flags);
    flags |= kFlagZeroDivide;
    return infinity(negative);
  }
  if (is_zero(a)) return zero(negative);
  const Parts pa = normalized(parts_of(a)), pb = normalized(parts_of(b));
  // The dividend below 2^64 x the divisor, so that the quotient fills 64 bits.
  const bool shifted = pa.significand >= pb.significand;
  const std::uint64_t high = shifted ? pa.significand >> 1 : pa.significand;
  const std::uint64_t low = shifted ? pa.significand << 63 : 0;
  std::uint64_t remainder;
  const std::uint64_t quotient = wide::divide_wide(high, low, pb.significand, remainder);
  const std::uint64_t extra = detail::extra_of_remainder(remainder, pb.significand);
  const int exponent = pa.exponent - pb.exponent + kBias - (shifted ? 0 : 1);
  return round_and_pack(negative, exponent, quotient, extra, flags);
}

template <Extended (*operation)(Extended, Extended, Flags&)>
Extended checked(Extended a, Extended b) {
  Flags flags = 0;
  const Extended r = operation(a, b, flags);
  raise_for(flags);
  return r;
}

template <Extended (*operation)(Extended, Extended, Flags&)>
Extended quiet(Extended a, Extended b) {
  Flags flags = 0;
  return operation(a, b, flags);
}

}  // namespace

// --- loading ---------------------------------------------------------------------

Extended from_double(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const std::uint16_t sign = negative ? kSignBit : 0;
  const int field = static_cast<int>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    if (fraction == 0) return infinity(negative);
    // A NaN keeps its payload and is quieted, as a load by the unit does.
    return {kIntegerBit | kQuietBit | (fraction << 11),
            static_cast<std::uint16_t>(sign | kExponentMask)};
  }
  if (field == 0) {
    if (fraction == 0) return zero(negative);
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, static_cast<std::uint16_t>(sign | (kBias + 63 - shift - 1074))};
  }
  return {kIntegerBit | (fraction << 11),
          static_cast<std::uint16_t>(sign | (field - 1023 + kBias))};
}

std::uint64_t detail::to_integer_general(Extended x) {
  if (operand_kind(x) != OperandKind::Number || is_zero(x) || is_negative(x)) return 0;
  const Parts p = parts_of(x);
  if (p.exponent < kBias) return 0;
  if (p.exponent > kBias + 63) return ~std::uint64_t{0};
  return p.significand >> (kBias + 63 - p.exponent);
}

// --- operations ------------------------------------------------------------------

Extended detail::add_general(Extended a, Extended b) {
  return quiet<add_flags>(a, b);
}
Extended detail::sub_general(Extended a, Extended b) {
  return quiet<sub_flags>(a, b);
}
Extended detail::mul_general(Extended a, Extended b) {
  return quiet<mul_flags>(a, b);
}
Extended detail::div_general(Extended a, Extended b) {
  return quiet<div_flags>(a, b);
}
// A normal result of normal operands raises no flag: the inline paths.
Extended checked_add(Extended a, Extended b) {
  Extended r;
  if (detail::both_normal(a, b) && detail::sum_of_normals(a, b, 0, r)) return r;
  return checked<add_flags>(a, b);
}
Extended checked_sub(Extended a, Extended b) {
  Extended r;
  if (detail::both_normal(a, b) && detail::sum_of_normals(a, b, kSignBit, r)) return r;
  return checked<sub_flags>(a, b);
}
Extended checked_mul(Extended a, Extended b) {
  int field;
  if (detail::normal_product(a, b, field)) return detail::normal_product_of(a, b, field);
  return checked<mul_flags>(a, b);
}
Extended checked_div(Extended a, Extended b) {
  Extended r;
  if (detail::quotient_of_normals(a, b, r)) return r;
  return checked<div_flags>(a, b);
}

Extended detail::quotient_by_power(std::uint64_t n, int m) {
  Normal x = normal_of_integer(n);
  if (step_down(x, kScaleSteps.first, static_cast<unsigned>(m))) return pack(false, x);
  return pack(false, decimal::divided(x, scaling::kFirst.entry[m]));
}

Extended detail::scale_integer_general(std::uint64_t n, int q) {
  return scale_by_power_of_ten(from_integer(n), q);
}

Extended detail::round_to_integer_general(Extended x) {
  const OperandKind kind = operand_kind(x);
  if (kind == OperandKind::Invalid) return default_nan();
  if (kind == OperandKind::SignallingNaN) return quieted(x);
  if (kind != OperandKind::Number || is_zero(x)) return x;
  const Parts p = parts_of(x);
  if (p.exponent >= kBias + 63) return x;               // no fraction bits
  if (p.exponent < kBias - 1) return zero(p.negative);  // below one half
  if (p.exponent == kBias - 1) {                        // [1/2, 1): a tie at 1/2 goes to 0
    if (p.significand == kHalf) return zero(p.negative);
    const std::uint16_t sign = p.negative ? kSignBit : 0;
    return {kIntegerBit, static_cast<std::uint16_t>(sign | kBias)};
  }
  const std::uint64_t whole = detail::nearest_integer(p.significand, kBias + 63 - p.exponent);
  Flags flags = 0;
  return normalize_round_and_pack(p.negative, kBias + 63, whole, 0, flags);
}

// --- the store to double -----------------------------------------------------------

double store(Extended x) {
  const OperandKind kind = operand_kind(x);
  if (kind == OperandKind::Invalid || kind == OperandKind::SignallingNaN) raise_for(kFlagInvalid);
  const std::uint64_t sign = is_negative(x) ? std::uint64_t{1} << 63 : 0;
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
  std::uint64_t bits;
  if (kind == OperandKind::QuietNaN) {
    // The fraction's top 52 bits.
    bits = sign | kInfinityBits | ((x.significand << 1) >> 12);
  } else if (kind == OperandKind::Infinity) {
    bits = sign | kInfinityBits;
  } else if (is_zero(x)) {
    bits = sign;
  } else {
    const Parts p = normalized(parts_of(x));
    const int field = p.exponent - kBias + 1023;  // the double's biased exponent
    if (field >= 0x7FF) raise_for(kFlagOverflow);
    // The value in units of the double's last place: shift the significand
    // right by 11 bits for a normal double, more for a subnormal one.
    const int shift = field >= 1 ? 11 : 12 - field;
    std::uint64_t kept = 0, rest = p.significand;
    if (shift < 64) {
      kept = p.significand >> shift;
      rest = p.significand << (64 - shift);
    } else if (shift > 64) {
      rest = 1;  // below half of the smallest subnormal
    }
    if (rounds_up(kept, rest)) ++kept;
    // A carry runs into the exponent field, as it should.
    bits = field >= 1 ? (static_cast<std::uint64_t>(field - 1) << 52) + kept : kept;
    if (bits >= kInfinityBits) raise_for(kFlagOverflow);
    bits |= sign;
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace ext_soft
