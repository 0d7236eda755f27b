#include "operands.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <utility>

#include "extended_soft.h"

namespace differential {
namespace {

// --- pairs built for one operation -------------------------------------------------

// a + b or a - b: b's bits end exactly at, just below or above half a unit
// of a's last bit, `distance` places down; cancellation; tiny and huge sums.
void sum_operands(Random& r, Case& c) {
  switch (r.below(8)) {
    case 0:
    case 1: {
      const int ea = biased_exponent(r);
      int distance;
      if (r.coin()) {
        static const int near[] = {0, 1, 2, 62, 63, 64, 65, 66};
        distance = near[r.below(std::size(near))];
      } else {
        distance = r.between(0, 70);
      }
      const std::uint64_t sa = significand(r);
      const std::uint64_t sb = tie_at(r, significand(r), distance);
      c.a = normal(r, ea, sa);
      c.b = distance >= 64 ? normal(r, ea - distance, tie_at(r, kTop, 64))
                           : normal(r, ea - distance, sb);
      break;
    }
    case 2: {  // cancellation: b a few units from a
      c.a = any_operand(r);
      const std::uint64_t sa = significand_of(c.a);
      const auto step = r.below(5);
      const std::uint64_t sb = r.coin() ? sa + step : sa - step;
      const int eb = exponent_of(c.a) + r.between(-1, 1);
      c.b = bits(sb, with_sign(r, clamp(eb, 0, kMaxNormal)));
      break;
    }
    case 3: {  // tiny: denormals and the smallest normals, sums crossing 2^-16382
      const int ea = r.between(0, 3);
      const int eb = r.between(0, 3);
      const std::uint64_t sa = significand(r);
      const std::uint64_t sb = significand(r);
      const int shift_a = r.between(0, 2);
      const int shift_b = r.between(0, 2);
      c.a = bits(ea == 0 ? sa >> shift_a : sa, with_sign(r, ea));
      c.b = bits(eb == 0 ? sb >> shift_b : sb, with_sign(r, eb));
      break;
    }
    case 4: {  // huge: sums at the overflow threshold
      const int ea = kMaxNormal - r.between(0, 2);
      const int eb = kMaxNormal - r.between(0, 66);
      c.a = normal(r, ea, r.coin() ? kOnes : significand(r));
      c.b = normal(r, eb, significand(r));
      break;
    }
    default:
      c.a = any_operand(r);
      c.b = any_operand(r);
  }
  if (r.coin()) std::swap(c.a, c.b);
}

// Where the exact result of a x b or a / b should land: at overflow, among
// the denormals or at their top edge, anywhere.
int result_exponent(Random& r) {
  switch (r.below(4)) {
    case 0:
      return kMaxNormal + r.between(-1, 2);
    case 1:
      return r.between(-66, 2);
    case 2:
      return r.between(-1, 1);
    default:
      return r.between(1, kMaxNormal);
  }
}

// Significands whose exact product is, or nearly is, halfway between two
// 64-bit significands: with b = 2^62 / a modulo 2^63, a x b ends in exactly
// the bits 1000...0 below the 64 bits kept, when the product has 127 bits.
void tie_product(Random& r, std::uint64_t& sa, std::uint64_t& sb) {
  sa = significand(r) | 1;
  const std::uint64_t target = (std::uint64_t{1} << 62) + r.below(3) - 1;
  sb = ((target * inverse(sa)) & low_mask(63)) | kTop;
  if (r.below(4) == 0) sb += r.coin() ? 1 : -1;
}

// Significands whose quotient a / b lies just below or above halfway
// between two 64-bit significands: a is b x (2q + 1), cut to 64 bits, or
// one unit more.
void tie_quotient(Random& r, std::uint64_t& sa, std::uint64_t& sb) {
  sb = significand(r) >> 1;  // 63 bits, so that b x (2q + 1) fits in 128
  const std::uint64_t q = significand(r);
  Wide w = multiply(sb, q);
  w = {w.high << 1 | w.low >> 63, w.low << 1};
  const std::uint64_t low = w.low + sb;
  w = {w.high + (low < sb ? 1 : 0), low};
  int below;
  sa = top_64(w, below);
  if (r.coin()) sa += 1;
  sa |= kTop;
  sb <<= 1;
}

// a x b and a / b: the significands a tie, a near tie, few bits each, equal,
// or anything; the exponents placed so that the result lands on an edge.
void product_operands(Random& r, Case& c, bool quotient) {
  std::uint64_t sa, sb;
  switch (r.below(6)) {
    case 0:
      quotient ? tie_quotient(r, sa, sb) : tie_product(r, sa, sb);
      break;
    case 1: {  // few bits each: exact ties among products of 64 to 66 bits
      const int bits_a = r.between(1, 64);
      const int bits_b = clamp(65 - bits_a + r.between(-1, 1), 1, 64);
      sa = (kTop | r.next()) & ~low_mask(64 - bits_a);
      sb = (kTop | r.next()) & ~low_mask(64 - bits_b);
      break;
    }
    case 2: {
      sa = significand(r);
      const auto step = r.below(3);
      sb = r.coin() ? sa : sa - step;
      if (sb < kTop) sb = kTop;
      break;
    }
    default:
      sa = significand(r);
      sb = significand(r);
  }
  if (r.coin()) {
    // The result's exponent on an edge: ea + eb - bias for a product,
    // ea - eb + bias for a quotient.
    const int target = result_exponent(r);
    int ea, eb;
    if (quotient) {
      ea = r.between(clamp(target - kBias + 1, 1, kMaxNormal),
                     clamp(target - kBias + kMaxNormal, 1, kMaxNormal));
      eb = ea - target + kBias;
    } else {
      ea = r.between(clamp(target + kBias - kMaxNormal, 1, kMaxNormal),
                     clamp(target + kBias - 1, 1, kMaxNormal));
      eb = target - ea + kBias;
    }
    c.a = normal(r, ea, sa);
    c.b = normal(r, eb, sb);
  } else {
    const int ea = biased_exponent(r);
    const int eb = biased_exponent(r);
    c.a = normal(r, ea, sa);
    c.b = normal(r, eb, sb);
  }
  // Now and then one side or both of another encoding (a zero to divide
  // by, a denormal, an infinity, two NaNs that the unit chooses between).
  switch (r.below(8)) {
    case 0:
      c.a = special(r);
      break;
    case 1:
      c.b = special(r);
      break;
    case 2:
      c.b = any_operand(r);
      break;
    case 3:
      c.a = special(r);
      c.b = special(r);
      break;
    default:
      break;
  }
}

// Values a store to double rounds at the edges of the double's range: the
// bits below the double's last place a tie, near one, or anything.
Extended store_operand(Random& r) {
  if (r.below(6) == 0) return any_operand(r);
  int e;  // unbiased
  switch (r.below(5)) {
    case 0:
      e = 1023 + r.between(-1, 1);  // the largest doubles, halfway above them, 2^1024
      break;
    case 1:
      e = -1022 + r.between(-1, 1);  // the smallest normal
      break;
    case 2:
      e = r.between(-1077, -1023);  // the denormals, the smallest of them, half of it
      break;
    case 3:
      e = r.between(-1022, 1023);
      break;
    default:
      e = r.between(-16382, 16383);
  }
  const int kept = e >= -1022 ? 53 : 53 - (-1022 - e);
  std::uint64_t s = r.below(3) == 0 ? kOnes : significand(r);
  s = tie_at(r, s, 64 - clamp(kept, 0, 64));
  return normal(r, e + kBias, s);
}

// Values at and around the integers and the halfway points between them,
// from 1/8 up to 2^64.
Extended rounding_operand(Random& r) {
  if (r.below(6) == 0) return any_operand(r);
  const int e = r.coin() ? r.between(-3, 66) : r.between(-1, 1);
  const int integer_bits = e + 1;
  const std::uint64_t s = tie_at(r, significand(r), 64 - clamp(integer_bits, 0, 64));
  return normal(r, e + kBias, s);
}

// to_integer's domain: integral values from 0 to 2^64 - 1 (and a fraction
// to cut off now and then).
Extended integral_operand(Random& r) {
  if (r.below(16) == 0) return bits(0, r.coin() ? kSign : 0);
  const int e = r.between(0, 63);
  std::uint64_t s = significand(r);
  if (r.below(4) != 0) s &= ~low_mask(63 - e);
  return bits(s | kTop, static_cast<std::uint16_t>(e + kBias));
}

// n / 10^m, m = -q, with the bits below its 64 kept ones a few units of
// 2^-64 below or above half: the quotient's 64 bits and the next one are
// n x 2^e / 5^m for e = 63 or 64 less the shift that puts 5^m's top bit at
// bit 63 plus n's own leading zeros, so n x 2^e = (5^m + o) / 2 modulo 5^m
// for a small odd o gives a remainder o / 2 from half a unit (at 10^27 a
// unit or two of 2^-64, for lower powers more: the closest they come). n is
// that residue plus a multiple of 5^m, kept when its leading zeros are the
// ones assumed.
void near_half_quotient(Random& r, Case& c) {
  const int m = r.below(3) != 0 ? 27 : r.between(1, 26);
  c.q = -m;
  std::uint64_t five = 1;
  for (int i = 0; i < m; ++i) five *= 5;
  const int five_shift = std::countl_zero(five);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int zeros = r.below(4) != 0 ? r.between(0, 2) : r.between(0, 63);
    const int e = 63 + r.between(0, 1) - five_shift + zeros;
    const int odd = 2 * r.between(-3, 2) + 1;  // -5 to 5
    // (5^m + odd) / 2 x 2^-e modulo 5^m, by e halvings modulo the odd 5^m.
    std::uint64_t residue = (five + static_cast<std::uint64_t>(odd)) / 2 % five;
    for (int i = 0; i < e; ++i) residue = (residue & 1) == 0 ? residue / 2 : (residue + five) / 2;
    const std::uint64_t multiples = (kOnes - residue) / five;  // n below 2^64
    const std::uint64_t n = residue + five * r.below(multiples + 1);
    if (n != 0 && std::countl_zero(n) == zeros) {
      c.n = n;
      return;
    }
  }
}

// n and q for scale_exact; for q > 0 now and then n chosen so that n x 5^q
// ends in an exact tie below its 64 kept bits: those low bits of n are
// 2^(k-1) / 5^q modulo 2^k.
void scale_operands(Random& r, Case& c) {
  c.q = r.between(-27, 27);
  c.n = any_integer(r);
  if (c.q < 0 && r.coin()) {
    near_half_quotient(r, c);
    return;
  }
  if (c.q <= 0 || r.coin()) return;
  std::uint64_t five = 1;
  for (int i = 0; i < c.q; ++i) five *= 5;
  c.n |= kTop >> r.between(0, 8);
  for (int attempt = 0; attempt < 3; ++attempt) {
    int below;
    top_64(multiply(c.n, five), below);
    if (below <= 0 || below >= 64) return;
    const std::uint64_t tie = std::uint64_t{1} << (below - 1);
    const std::uint64_t low = (tie * inverse(five)) & low_mask(below);
    c.n = (c.n & ~low_mask(below)) | low;
  }
}

// Comparisons: equal values, neighbours, opposite signs, zeros.
void comparison_operands(Random& r, Case& c) {
  c.a = any_operand(r);
  switch (r.below(5)) {
    case 0:
      c.b = c.a;
      break;
    case 1: {
      const std::uint64_t s = significand_of(c.a);
      c.b = bits(r.coin() ? s + 1 : s - 1, sign_exponent_of(c.a));
      break;
    }
    case 2:
      c.b = bits(significand_of(c.a), static_cast<std::uint16_t>(sign_exponent_of(c.a) ^ kSign));
      break;
    default:
      c.b = any_operand(r);
  }
}

// scale_by_power_of_ten: any operand by any power of the tables, now and
// then one that brings a huge or tiny value across the end of the range.
void power_of_ten_operands(Random& r, Case& c) {
  c.a = any_operand(r);
  c.q = r.between(-5119, 5119);
  if (r.below(4) != 0) return;
  // About 10^-4931 to 10^4932: q of the other sign, of a size to cross.
  const bool huge = r.coin();
  c.a = normal(r, huge ? kMaxNormal - r.between(0, 3000) : r.between(1, 3000), significand(r));
  c.q = huge ? r.between(0, 5119) : -r.between(0, 5119);
}

// scale_integer: any integer by any scale, or by one where the steps change
// (the first table's exact entries end at 27, the second and third tables
// take over at multiples of 32 and 512, the steps stay normal down to
// 10^-4931 and up to 10^4912 on the software layer), or one that overflows
// or falls among the denormals.
void integer_scale_operands(Random& r, Case& c) {
  c.n = r.below(4) == 0 ? 1 + r.below(100) : any_integer(r);
  switch (r.below(4)) {
    case 0:
      c.q = r.between(-5119, 5119);
      break;
    case 1: {
      static const int edges[] = {27, 28, 31, 32, 33, 59, 60, 511, 512, 513, 539, 540};
      c.q = edges[r.below(std::size(edges))] + 32 * r.between(0, 150);
      if (c.q > 5119) c.q = 5119;
      if (r.coin()) c.q = -c.q;
      break;
    }
    case 2: {
      static const int edges[] = {-4932, -4931, -4930, 4911, 4912, 4913, 4932, 4933};
      c.q = edges[r.below(std::size(edges))] + r.between(-20, 20);
      break;
    }
    default:
      c.q = r.coin() ? r.between(4900, 5119) : -r.between(4900, 5119);
  }
}

// The values where decimal_digits decides: the ends of the range and the
// places where the digits step down or start again, any normal value, a
// double, few significant bits, n + 1/2 for an integer n of 17 to 19 digits
// divided by 10^j, a few units away from a power of ten.
Extended decimal_operand(Random& r) {
  static const Extended edges[] = {
      {0x8000000000000000, 0x0001},  // the smallest normal: the second pass, k lowered
      {0xFFFFFFFFFFFFFFFF, 0x7FFE},  // the largest value: all three tables, dividing
      {0x9CE6A1D3A7BC4E60, 0x3D57},  // about 10^-206, where R falls below 10^17
      {0xDE0B6B3A76400000, 0x403A},  // 10^18 exactly: 19 digits, one step down
      {0xDE0B6B3A763FFFFF, 0x403A},  // a hair below 10^18
      {0x8AC7230489E7FFFF, 0x403E},  // a hair below 10^19
  };
  const std::uint16_t sign = r.coin() ? kSign : 0;
  switch (r.below(8)) {
    case 0:
      if (r.coin()) return any_operand(r);
      return edges[r.below(std::size(edges))];
    case 1:
      return widened(any_double(r));
    case 2: {
      const int kept = r.between(1, 40);
      const std::uint64_t s = (significand(r) | kTop) & ~(kOnes >> kept);
      return bits(s, static_cast<std::uint16_t>(sign | r.between(kBias - 70, kBias + 70)));
    }
    case 3: {
      const std::uint64_t n = 100000000000000000ULL + r.below(9000000000000000000ULL);
      const Extended half = ext_soft::add(ext_soft::from_integer(n), ext_soft::from_double(0.5));
      return ext_soft::div(half, ext_soft::scale_exact(1, r.between(0, 27)));
    }
    case 4:
      return normal(r, biased_exponent(r), significand(r));
    default: {
      // 10^j for j anywhere, a few units up or down.
      Extended p =
          ext_soft::scale_by_power_of_ten(ext_soft::from_integer(1), r.between(-4950, 4932));
      const std::uint64_t step = r.below(8);
      if (r.coin() && p.significand + step > p.significand) {
        p.significand += step;
      } else if (p.significand - step >= kTop) {
        p.significand -= step;
      }
      p.sign_exponent = static_cast<std::uint16_t>(p.sign_exponent | sign);
      return p;
    }
  }
}

}  // namespace

const char* name_of(Operation op) {
  static const char* const names[kOperations] = {"add",
                                                 "sub",
                                                 "mul",
                                                 "div",
                                                 "checked_add",
                                                 "checked_sub",
                                                 "checked_mul",
                                                 "checked_div",
                                                 "div_by_divisor",
                                                 "less",
                                                 "less_equal",
                                                 "store",
                                                 "round_to_integer",
                                                 "to_integer",
                                                 "from_double",
                                                 "from_integer",
                                                 "neg",
                                                 "abs",
                                                 "scale_exact",
                                                 "scale_by_power_of_ten",
                                                 "decimal_digits",
                                                 "scale_integer"};
  return names[static_cast<int>(op)];
}

Case draw_case(Random& r) {
  Case c;
  // The arithmetic drawn more often than the loads and the sign operations.
  static const Operation weighted[] = {Operation::Add,
                                       Operation::Add,
                                       Operation::Sub,
                                       Operation::Sub,
                                       Operation::Mul,
                                       Operation::Mul,
                                       Operation::Div,
                                       Operation::Div,
                                       Operation::CheckedAdd,
                                       Operation::CheckedSub,
                                       Operation::CheckedMul,
                                       Operation::DivByDivisor,
                                       Operation::DivByDivisor,
                                       Operation::CheckedDiv,
                                       Operation::Less,
                                       Operation::LessEqual,
                                       Operation::Store,
                                       Operation::Store,
                                       Operation::RoundToInteger,
                                       Operation::RoundToInteger,
                                       Operation::ToInteger,
                                       Operation::FromDouble,
                                       Operation::FromInteger,
                                       Operation::Neg,
                                       Operation::Abs,
                                       Operation::ScaleExact,
                                       Operation::ScaleExact,
                                       Operation::ScaleByPowerOfTen,
                                       Operation::ScaleInteger,
                                       Operation::DecimalDigits,
                                       Operation::DecimalDigits};
  c.op = weighted[r.below(std::size(weighted))];
  switch (c.op) {
    case Operation::Add:
    case Operation::Sub:
    case Operation::CheckedAdd:
    case Operation::CheckedSub:
      sum_operands(r, c);
      break;
    case Operation::Mul:
    case Operation::CheckedMul:
      product_operands(r, c, false);
      break;
    case Operation::Div:
    case Operation::CheckedDiv:
    case Operation::DivByDivisor:
      product_operands(r, c, true);
      break;
    case Operation::Less:
    case Operation::LessEqual:
      comparison_operands(r, c);
      break;
    case Operation::Store:
      c.a = store_operand(r);
      break;
    case Operation::RoundToInteger:
      c.a = rounding_operand(r);
      break;
    case Operation::ToInteger:
      c.a = integral_operand(r);
      break;
    case Operation::FromDouble:
      c.d = any_double(r);
      break;
    case Operation::FromInteger:
      c.n = any_integer(r);
      break;
    case Operation::Neg:
    case Operation::Abs:
      c.a = any_operand(r);
      break;
    case Operation::ScaleExact:
      scale_operands(r, c);
      break;
    case Operation::ScaleByPowerOfTen:
      power_of_ten_operands(r, c);
      break;
    case Operation::DecimalDigits:
      c.a = decimal_operand(r);
      break;
    case Operation::ScaleInteger:
      integer_scale_operands(r, c);
      break;
  }
  return c;
}

}  // namespace differential
