// The decimal form of a value, as the number texts build it:
// +/- 0.d1 d2 ... dn x 10^k with at most 18 digits, the first never 0.
// An empty digit string stands for zero, which is never negative.
//
//   DixHuitChiffres(9.8)   -> digits 980000000000000071, k = 1 (the double
//                             nearest 9.8 is 9.800000000000000710...)
//   Couper(that, 15)       -> digits 98, k = 1
//   DixHuitChiffres(-0.05) -> negative, digits 500000000000000028, k = -1
//   FormeGenerale(9.8, 15)        -> digits 98, k = 1
//   FormeFixe(18.5714..., 3, 2)   -> digits 186, k = 2 (shown "18,60")
//   FormeFixe(0.0004, 4, 2)       -> zero (k = -3, two places past the decimals)
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "extended.h"

// The digits are held as one whole number: chiffres has exactly `nombre`
// decimal digits (so 10^(nombre - 1) <= chiffres < 10^nombre).
struct FormeDecimale {
  bool negatif = false;
  int k = 0;
  int nombre = 0;  // how many digits
  std::uint64_t chiffres = 0;

  bool vide() const { return nombre == 0; }
};

// 10^0 to 10^18.
inline constexpr auto kPuissancesDix = [] {
  struct Table {
    std::uint64_t puissance[19];
  } t{};
  t.puissance[0] = 1;
  for (int i = 1; i < 19; ++i) t.puissance[i] = t.puissance[i - 1] * 10;
  return t;
}();

// Stage one: |x| correctly rounded to 18 significant digits, in nearly every
// case, by the layer's decimal_digits (the scaling by the tables of powers
// of ten and the roundings to integer, ties to even). Zero, either sign, and
// values whose exponent field is 0 give the empty form. Inline, so that the
// digits are written straight into the caller's form, field by field: a copy
// from a form of its own would read it back in one wide load, which waits
// for the narrow stores to drain.
inline FormeDecimale DixHuitChiffres(Extended x) {
  const DecimalDigits d = ext::decimal_digits(x);
  if (d.digits == 0) return FormeDecimale{};
  return FormeDecimale{ext::is_negative(x), d.k, 18, d.digits};
}

// Divisibility by 10^e and the quotient at once, without a division: for
// n = 10^e x m, n x 5^-e (mod 2^64) is 2^e x m, and rotated right by e bits it
// is m, at most (2^64 - 1) / 10^e; for any other n the rotation lands above
// that bound (Granlund and Montgomery's test by the inverse, with the
// rotation that also checks the factor 2^e).
struct DivisionParDixPuissance {
  std::uint64_t inverse_cinq;  // 5^-e modulo 2^64
  std::uint64_t borne;         // (2^64 - 1) / 10^e
  int e;
};
inline constexpr auto kDivisionsParDixPuissance = [] {
  constexpr std::uint64_t kInverseCinq = 0xCCCCCCCCCCCCCCCD;  // 5 x this = 1 (mod 2^64)
  struct Table {
    DivisionParDixPuissance pas[5];
  } t{};
  const int exposants[5] = {16, 8, 4, 2, 1};
  for (int i = 0; i < 5; ++i) {
    std::uint64_t inverse = 1;
    for (int j = 0; j < exposants[i]; ++j) inverse *= kInverseCinq;
    t.pas[i] = {inverse, ~std::uint64_t{0} / kPuissancesDix.puissance[exposants[i]], exposants[i]};
  }
  return t;
}();

// The trailing zeros of the digits dropped (at most 17): groups of sixteen,
// eight, four, two and one, each by one multiplication and a rotation.
inline void SansZerosFinaux(FormeDecimale& forme) {
  std::uint64_t c = forme.chiffres;
  if (c == 0) {
    forme.nombre = 0;
    return;
  }
  // Most digits of a value that is not round end in a digit other than 0:
  // one test says so, without the others that depend on one another.
  const DivisionParDixPuissance& dix = kDivisionsParDixPuissance.pas[4];
  if (std::rotr(c * dix.inverse_cinq, dix.e) > dix.borne) return;
  int zeros = 0;
  // Sixteen zeros need seventeen digits: the texts of 15 digits skip the step.
  const int premier_pas = forme.nombre > 16 ? 0 : 1;
  for (int i = premier_pas; i < 5; ++i) {
    const DivisionParDixPuissance& pas = kDivisionsParDixPuissance.pas[i];
    const std::uint64_t quotient = std::rotr(c * pas.inverse_cinq, pas.e);
    if (quotient <= pas.borne) {
      c = quotient;
      zeros += pas.e;
    }
  }
  forme.chiffres = c;
  forme.nombre -= zeros;
}

// Stage two, on the 18 digits of stage one: keeps the first n digits
// (0 <= n <= 18), adding one to them when digit n + 1 is 5 or more (a carry
// past the first digit leaves the single digit 1 and raises k), then drops
// trailing zeros. A form left with no digit is zero: no longer negative, k
// unchanged. Inline, so that the cut of a constant precision divides by a
// constant.
inline void Couper(FormeDecimale& forme, int n) {
  if (n < 18) {
    const std::uint64_t p = kPuissancesDix.puissance[18 - n];
    std::uint64_t tete = forme.chiffres / p;
    if (forme.chiffres % p >= p / 2 && ++tete == kPuissancesDix.puissance[n]) {
      forme.chiffres = 1;
      forme.nombre = 1;
      ++forme.k;
      return;
    }
    forme.chiffres = tete;
    forme.nombre = n;
  }
  SansZerosFinaux(forme);
  if (forme.vide()) forme.negatif = false;
}

// Stage two of a general text at precision p: stage one's digits cut to p.
inline FormeDecimale FormeGenerale(Extended x, int p) {
  FormeDecimale forme = DixHuitChiffres(x);
  if (!forme.vide()) Couper(forme, p);
  return forme;
}

// Stage two of a fixed text at precision p with d decimals (both already
// clamped): cut to p digits or at the d-th decimal, whichever comes first.
// A value whose first digit stands two places or more past the last decimal
// (k + d < 0) cannot round up to it: it is zero.
inline FormeDecimale FormeFixe(Extended x, int p, int d) {
  FormeDecimale forme = DixHuitChiffres(x);
  if (forme.vide()) return forme;
  if (forme.k + d < 0) return FormeDecimale{};
  Couper(forme, std::min(forme.k + d, p));
  return forme;
}
