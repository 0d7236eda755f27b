// What every extended layer's decimal_digits shares: its result, and the
// steps that make it, each an operation of the layer, rounded as it rounds:
//
//   1. x not a normal number (zero, denormal, pseudo-denormal, infinity,
//      NaN, invalid): {0, 0}.
//   2. k = first_decimal_exponent(e), for 2^e <= |x| < 2^(e + 1).
//   3. R = round_to_integer(scale_by_power_of_ten(|x|, 18 - k)).
//   4. R >= 10^18: R = round_to_integer(R / 10), k + 1.
//   5. R < 10^17 (only below about 2 x 10^-205): k - 1, steps 3 and 4 again.
//   6. R = 10^18 (a value a hair below a power of ten): 10^17, k + 1, the
//      same number with 18 digits.
//
//   decimal_digits(9.8)    -> {980000000000000071, 1}
//   decimal_digits(-0.05)  -> {500000000000000028, -1}
//   decimal_digits(0)      -> {0, 0}
#pragma once

#include <cstdint>

struct DecimalDigits {
  std::uint64_t digits;  // 10^17 to 10^18 - 1, or 0
  int k;

  constexpr bool operator==(const DecimalDigits&) const = default;
};

namespace decimal_digits_steps {

constexpr std::uint64_t kTenTo17 = 100000000000000000ULL;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

// Step 2: floor(e x log10(2)) + 1, log10(2) taken as 19728 / 65536; the
// shift rounds towards minus infinity for negative e as well.
//   first_decimal_exponent(3) -> 1 (8 to 16)    first_decimal_exponent(-1) -> 0
constexpr int first_decimal_exponent(int e) {
  return ((e * 19728) >> 16) + 1;
}

}  // namespace decimal_digits_steps
