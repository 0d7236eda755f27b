// Exact values for the fuzz targets' checks, in MPFR, far from the layers
// under test: an 80-bit value as it is, a decimal text as it reads.
//
//   wide_range();                          // MPFR's widest exponent range
//   set_extended(m, x);                    // m = x exactly (m has >= 64 bits)
//   set_decimal(m, "12345", -2);           // m = 123.45, rounded to m's bits
//   set_power_of_ten(m, -3);               // m = 10^-3, rounded to m's bits
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "extended.h"

inline void wide_range() {
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
}

inline void set_extended(mpfr_ptr m, Extended x) {
  const int biased = ext::biased_exponent(x);
  // A denormal or pseudo-denormal weighs its significand like exponent 1.
  const long exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
  mpfr_set_uj_2exp(m, ext::significand_bits(x), exponent, MPFR_RNDN);
  if (ext::is_negative(x)) mpfr_neg(m, m, MPFR_RNDN);
}

// digits x 10^exponent, digits a non-empty string of 0-9.
inline void set_decimal(mpfr_ptr m, std::string_view digits, long exponent) {
  std::string text(digits);
  text += 'e';
  text += std::to_string(exponent);
  mpfr_set_str(m, text.c_str(), 10, MPFR_RNDN);
}

inline void set_power_of_ten(mpfr_ptr m, long exponent) {
  set_decimal(m, "1", exponent);
}
