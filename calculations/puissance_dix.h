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

// Each entry also as a divisor known in advance.
template <int N>
constexpr auto diviseurs(const Extended (&table)[N]) {
  struct Diviseurs {
    ext::Divisor entree[N];
  } d{};
  for (int i = 0; i < N; ++i) d.entree[i] = ext::make_divisor(table[i]);
  return d;
}
inline constexpr auto kDiviseursPremiere = diviseurs(kPremiere);
inline constexpr auto kDiviseursDeuxieme = diviseurs(kDeuxieme);
inline constexpr auto kDiviseursTroisieme = diviseurs(kTroisieme);

}  // namespace puissances_dix

inline Extended PuissanceDix(Extended x, int n) {
  using namespace puissances_dix;
  if (n == 0) return x;
  const int m = n < 0 ? -n : n;
  const int k = (m / 32) % 16, j = m / 512;
  if (n > 0) {
    x = ext::mul(x, kPremiere[m % 32]);
    if (k != 0) x = ext::mul(x, kDeuxieme[k - 1]);
    if (j != 0) x = ext::mul(x, kTroisieme[j - 1]);
  } else {
    x = ext::div(x, kDiviseursPremiere.entree[m % 32]);
    if (k != 0) x = ext::div(x, kDiviseursDeuxieme.entree[k - 1]);
    if (j != 0) x = ext::div(x, kDiviseursTroisieme.entree[j - 1]);
  }
  return x;
}
