// The decimal form of a value, as the number texts build it:
// +/- 0.d1 d2 ... dn x 10^k with at most 18 digits, the first never 0.
// An empty digit string stands for zero, which is never negative.
//
//   DixHuitChiffres(9.8)   -> digits 980000000000000071, k = 1 (the double
//                             nearest 9.8 is 9.800000000000000710...)
//   Couper(that, 15)       -> digits 98, k = 1
//   DixHuitChiffres(-0.05) -> negative, digits 500000000000000003, k = -1
#pragma once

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
// case, by the rules of PuissanceDix and rounding to integer (ties to even).
// Zero, either sign, and values whose exponent field is 0 give the empty form.
// On the software layer by DixHuitChiffresSurEntiers, on the others by
// DixHuitChiffresParOperations: the same forms.
FormeDecimale DixHuitChiffres(Extended x);

// Stage one as a sequence of the layer's extended operations, each rounded.
FormeDecimale DixHuitChiffresParOperations(Extended x);

// Stage one on integers alone, with the same roundings one by one, for a
// normal x (exponent field 1 to 0x7FFE, integer bit set): the form that
// DixHuitChiffresParOperations gives. False for any other pattern, the form
// then untouched.
//   DixHuitChiffresSurEntiers(9.8, forme)  -> true, digits 980000000000000071, k = 1
//   DixHuitChiffresSurEntiers(0, forme)    -> false
bool DixHuitChiffresSurEntiers(Extended x, FormeDecimale& forme);

// The first estimate of the decimal exponent of a value 2^e <= |x| < 2^(e+1):
// floor(e x log10(2)) + 1, with log10(2) taken as 19728 / 65536; the shift
// rounds towards minus infinity for negative e as well.
//   EstimationK(3) -> 1 (8 to 16)     EstimationK(-1) -> 0 (0.5 to 1)
constexpr int EstimationK(int e) {
  return ((e * 19728) >> 16) + 1;
}

// The trailing zeros of the digits dropped (at most 17): whole groups of
// eight first, then four, two and one, the tests on a 32-bit remainder.
inline void SansZerosFinaux(FormeDecimale& forme) {
  constexpr std::uint64_t kCentMillions = 100000000;
  std::uint64_t c = forme.chiffres;
  if (c == 0) {
    forme.nombre = 0;
    return;
  }
  int zeros = 0;
  while (c % kCentMillions == 0) {
    c /= kCentMillions;
    zeros += 8;
  }
  auto reste = static_cast<std::uint32_t>(c % kCentMillions);  // not 0
  for (std::uint32_t groupe : {4u, 2u, 1u}) {
    const auto p = static_cast<std::uint32_t>(kPuissancesDix.puissance[groupe]);
    if (reste % p == 0) {
      reste /= p;
      c /= p;
      zeros += static_cast<int>(groupe);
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

// The nombre digits of v < 10^nombre (0 <= nombre <= 18), most significant
// first, leading zeros included, from sortie on; returns the end. Two digits
// at a time, groups of eight on their own.
//   EcrireChiffres(p, 42, 4) -> "0042", p + 4
char* EcrireChiffres(char* sortie, std::uint64_t v, int nombre);
