// Scaling by a power of ten through three tables of rounded powers.
//
// PuissanceDix(x, n) multiplies x (n > 0) or divides it (n < 0) by up to
// three table entries, in this order, each operation rounded to extended:
//   10^(|n| mod 32)            first table, 10^0 .. 10^31
//   10^(32 * ((|n| / 32) mod 16))  second table, 10^32 .. 10^480
//   10^(512 * (|n| / 512))     third table, 10^512 .. 10^4608
// n runs from -5119 to 5119. Operations are quiet: an overflow gives an
// infinity, an underflow a subnormal or zero. Inline: the number texts scale
// every value they show.
//
//   PuissanceDix(1, 3)    -> 1000 (exact: powers up to 10^27 are exact)
//   PuissanceDix(1, 33)   -> 10 x (nearest 10^32): C5371912364CE306 x 2^46,
//                            one unit above the value nearest to 10^33
//   PuissanceDix(1, -30)  -> A2425FF75E14FC31 x 2^-163
#pragma once

#include "extended.h"

namespace puissances_dix {
#include "puissances_dix_table.inc"
}  // namespace puissances_dix

inline Extended PuissanceDix(Extended x, int n) {
  using namespace puissances_dix;
  if (n == 0) return x;
  const bool divide = n < 0;
  const int m = divide ? -n : n;
  auto scale = [&](Extended factor) { x = divide ? ext::div(x, factor) : ext::mul(x, factor); };
  scale(kPremiere[m % 32]);
  if (const int k = (m / 32) % 16; k != 0) scale(kDeuxieme[k - 1]);
  if (const int j = m / 512; j != 0) scale(kTroisieme[j - 1]);
  return x;
}
