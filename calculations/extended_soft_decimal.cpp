// decimal_digits on the software layer's kernels: the steps of
// decimal_digits.h on the significand and the exponent field directly, each
// rounded by the kernel that mul, div and round_to_integer round with, and
// no value packed into an Extended between them.
//
// Every step is on normal operands with a normal result: the argument is
// normal, and the factors only bring it towards 10^18, so that every
// intermediate value lies between the argument and about 10^19.
#include <cstdint>

#include "extended_soft.h"
#include "wide_arithmetic.h"

namespace ext_soft {
namespace {

using detail::Normal;
using extended_format::kBias;

// x times a table entry, rounded once, as mul.
Normal times(Normal x, const Extended& factor) {
  return detail::product(x.significand, factor.significand,
                         x.field + extended_format::biased_exponent(factor) - kBias + 1);
}

// x divided by a table entry, rounded once, as div by its Divisor.
Normal divided(Normal x, const Divisor& d) {
  const std::uint64_t b = d.value.significand;
  const detail::Dividend n = detail::dividend(x.significand, b);
  const int field =
      x.field - extended_format::biased_exponent(d.value) + kBias - (n.shifted ? 0 : 1);
  return detail::quotient(n, b, field,
                          [&](std::uint64_t high, std::uint64_t low, std::uint64_t& r) {
                            return wide::divide_by_reciprocal(high, low, b, d.reciprocal, r);
                          });
}

// scale_by_power_of_ten, the same factors in the same order.
Normal scaled(Normal x, int n) {
  if (n == 0) return x;
  const puissances_dix::Facteurs f = puissances_dix::facteurs(n);
  if (n > 0) {
    x = times(x, puissances_dix::kPremiere[f.premiere]);
    if (f.deuxieme != 0) x = times(x, puissances_dix::kDeuxieme[f.deuxieme - 1]);
    if (f.troisieme != 0) x = times(x, puissances_dix::kTroisieme[f.troisieme - 1]);
  } else {
    x = divided(x, scaling::kFirst.entry[f.premiere]);
    if (f.deuxieme != 0) x = divided(x, scaling::kSecond.entry[f.deuxieme - 1]);
    if (f.troisieme != 0) x = divided(x, scaling::kThird.entry[f.troisieme - 1]);
  }
  return x;
}

// Steps 3 and 4. The scaled value lies between 10^16 and 10^19 < 2^64 for
// every k that step 2 or 5 gives: 0 to 10 bits below the binary point. r / 10
// rounded to extended keeps at least three bits below the point (r < 2^64),
// so rounding it to an integer rounds the exact quotient: the remainder of
// the integer division against 10 stands for the bits below.
std::uint64_t integer_of_18_digits(Normal absolute, int& k) {
  const Normal s = scaled(absolute, 18 - k);
  const int fraction_bits = kBias + 63 - s.field;
  std::uint64_t r =
      fraction_bits == 0 ? s.significand : detail::nearest_integer(s.significand, fraction_bits);
  if (r >= decimal_digits_steps::kTenTo18) {
    const std::uint64_t q = r / 10;
    r = q + (detail::rounds_up(q, detail::extra_of_remainder(r % 10, 10)) ? 1 : 0);
    ++k;
  }
  return r;
}

}  // namespace

DecimalDigits decimal_digits(Extended x) {
  using namespace decimal_digits_steps;
  const int field = extended_format::biased_exponent(x);
  if (field == 0 || field == extended_format::kExponentMask ||
      (x.significand & extended_format::kIntegerBit) == 0)
    return {0, 0};
  const Normal absolute{x.significand, field};
  int k = first_decimal_exponent(field - kBias);
  std::uint64_t r = integer_of_18_digits(absolute, k);
  if (r < kTenTo17) {
    --k;
    r = integer_of_18_digits(absolute, k);
  }
  if (r == kTenTo18) {
    r /= 10;
    ++k;
  }
  return {r, k};
}

}  // namespace ext_soft
