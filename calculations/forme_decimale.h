// The decimal form of a value, as the number texts build it:
// +/- 0.d1 d2 ... dn x 10^k with at most 18 digits, the first never 0.
// An empty digit string stands for zero, which is never negative.
//
//   DixHuitChiffres(9.8)   -> digits "980000000000000071", k = 1 (the double
//                             nearest 9.8 is 9.800000000000000710...)
//   Couper(that, 15)       -> digits "98", k = 1
//   DixHuitChiffres(-0.05) -> negative, digits "500000000000000003", k = -1
#pragma once

#include <cstdint>

#include "extended.h"

struct FormeDecimale {
  bool negatif = false;
  int k = 0;
  int nombre = 0;  // how many digits
  char chiffres[18] = {};

  bool vide() const { return nombre == 0; }
};

// Stage one: |x| correctly rounded to 18 significant digits, in nearly every
// case, by the rules of PuissanceDix and rounding to integer (ties to even).
// Zero, either sign, and values whose exponent field is 0 give the empty form.
FormeDecimale DixHuitChiffres(Extended x);

// Stage two: keeps the first n digits (0 <= n <= 18), adding one to them when
// digit n + 1 is 5 or more, then drops trailing zeros. A form left with no
// digit is zero: no longer negative, k unchanged.
void Couper(FormeDecimale& forme, int n);
