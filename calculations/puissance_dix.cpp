/*
 * Scales by 10^n with up to three table factors in turn, dividing by them when n is negative.
 */
#include "puissance_dix.h"

namespace {
#include "puissances_dix_table.inc"
}  // namespace

Extended PuissanceDixExacte(int k) {
  return kPremiere[k];
}

Extended PuissanceDix(Extended x, int n) {
  if (n == 0) return x;
  const bool divide = n < 0;
  const int m = divide ? -n : n;
  auto scale = [&](Extended factor) { x = divide ? ext::div(x, factor) : ext::mul(x, factor); };
  scale(kPremiere[m % 32]);
  // For 600, 18 mod 16 = 2 takes kDeuxieme[1], 10^64.
  if (const int k = (m / 32) % 16; k != 0) scale(kDeuxieme[k - 1]);
  if (const int j = m / 512; j != 0) scale(kTroisieme[j - 1]);
  return x;
}
