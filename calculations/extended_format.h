// The 80-bit extended format as bits, shared by every arithmetic layer.
//
// An Extended is the x87 unit's register format held in two plain integers:
// a 64-bit significand with an explicit integer bit (bit 63), and a 16-bit
// word with the sign (bit 15) and the biased exponent (bits 0-14, bias
// 16383). No arithmetic lives here: only the encoding, how the unit reads an
// encoding as an operand, and the unit's error flags turned into errors.
//
//   from_bits(0x8000000000000000, 0x3FFF)   -> 1
//   from_bits(0xC000000000000000, 0xC000)   -> -3
//   from_bits(0x0000000000000001, 0x0000)   -> 2^-16445, the smallest denormal
//   from_bits(0x8000000000000000, 0x7FFF)   -> +infinity
//   from_bits(0xC000000000000000, 0xFFFF)   -> the default NaN of an invalid operation
//   operand_kind(from_bits(0x4000000000000000, 0x3FFF)) -> Invalid (an unnormal)
//   raise_for(kFlagZeroDivide)              -> throws EZeroDivide
//   raise_for(0)                            -> returns
#pragma once

#include <bit>
#include <cstdint>

#include "erreurs.h"

struct Extended {
  std::uint64_t significand;
  std::uint16_t sign_exponent;

  // The same bits (so +0 and -0 differ, and a NaN equals its own pattern):
  // no numeric comparison, which is less() and less_equal() of a layer.
  constexpr bool operator==(const Extended&) const = default;
};

namespace extended_format {

constexpr int kBias = 16383;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

constexpr Extended from_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  return {significand, sign_exponent};
}
constexpr std::uint64_t significand_bits(Extended x) {
  return x.significand;
}
constexpr std::uint16_t sign_exponent_bits(Extended x) {
  return x.sign_exponent;
}
constexpr int biased_exponent(Extended x) {
  return x.sign_exponent & kExponentMask;
}
// e such that 2^e <= |x| < 2^(e + 1), for a normal number x.
//   binary_exponent(from_integer(10)) -> 3
constexpr int binary_exponent(Extended x) {
  return biased_exponent(x) - kBias;
}
constexpr bool is_negative(Extended x) {
  return (x.sign_exponent & kSignBit) != 0;
}

// The integer n exactly: every 64-bit integer fits the significand.
//   from_integer(10) -> from_bits(0xA000000000000000, 0x4002)
constexpr Extended from_integer(std::uint64_t n) {
  if (n == 0) return {0, 0};
  const int shift = std::countl_zero(n);
  return {n << shift, static_cast<std::uint16_t>(kBias + 63 - shift)};
}

// How the unit takes an encoding as an operand. Zeros, denormals and
// pseudo-denormals (exponent field 0, integer bit set) are numbers, read by
// their value; an unnormal (exponent field not 0, integer bit clear), a
// pseudo-infinity or a pseudo-NaN is an invalid operand, as is a signalling
// NaN.
enum class OperandKind { Number, Infinity, QuietNaN, SignallingNaN, Invalid };

constexpr OperandKind operand_kind(Extended x) {
  const bool integer_bit = (x.significand & kIntegerBit) != 0;
  const int exponent = biased_exponent(x);
  if (exponent == kExponentMask) {
    if (!integer_bit) return OperandKind::Invalid;
    if ((x.significand << 1) == 0) return OperandKind::Infinity;
    return (x.significand & kQuietBit) ? OperandKind::QuietNaN : OperandKind::SignallingNaN;
  }
  if (exponent != 0 && !integer_bit) return OperandKind::Invalid;
  return OperandKind::Number;
}

// By the bits alone: any pattern with the exponent field all ones and a
// fraction, whatever its integer bit.
constexpr bool is_nan(Extended x) {
  return biased_exponent(x) == kExponentMask && (x.significand << 1) != 0;
}
constexpr bool is_infinite(Extended x) {
  return biased_exponent(x) == kExponentMask && (x.significand << 1) == 0;
}
constexpr bool is_zero(Extended x) {
  return x.significand == 0 && biased_exponent(x) == 0;
}

// Zeros, denormals and pseudo-denormals: the exponent field is 0.
constexpr bool below_normal_range(Extended x) {
  return biased_exponent(x) == 0;
}

// What an invalid operation delivers with the invalid exception masked.
constexpr Extended default_nan() {
  return {kIntegerBit | kQuietBit, kSignBit | kExponentMask};
}

// The unit's exception flags (status word bits) that become errors.
constexpr std::uint16_t kFlagInvalid = 0x01;
constexpr std::uint16_t kFlagZeroDivide = 0x04;
constexpr std::uint16_t kFlagOverflow = 0x08;

// The unit's working control word: every exception masked, 64-bit precision,
// rounding to nearest.
constexpr std::uint16_t kWorkingControlWord = 0x037F;

// Turns the flags that one checked operation raised into its error. Invalid
// comes first: 0/0 raises it alone, and so does an operation on a NaN.
inline void raise_for(std::uint16_t flags) {
  if (flags & kFlagInvalid) throw EInvalidOp();
  if (flags & kFlagZeroDivide) throw EZeroDivide();
  if (flags & kFlagOverflow) throw EOverflow();
}

}  // namespace extended_format
