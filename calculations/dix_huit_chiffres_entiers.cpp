// Stage one of the number texts on integers alone: the scaling by the
// tables' powers of ten, the rounding to an integer and the step down by ten,
// each done on the significand and the exponent field directly, with the
// same roundings, one by one, as the extended operations make them. No
// value is packed into an Extended between the steps.
//
// Every step is on normal operands with a normal result: the argument is
// normal, and the factors only bring it towards 10^18, so that every
// intermediate value lies between the argument and about 10^19.
#include <cstdint>

#include "forme_decimale.h"
#include "puissance_dix.h"
#include "wide_arithmetic.h"

namespace {

using extended_format::kBias;
constexpr std::uint64_t kMoitie = std::uint64_t{1} << 63;
constexpr std::uint64_t kDixPuissance17 = 100000000000000000ULL;
constexpr std::uint64_t kDixPuissance18 = 1000000000000000000ULL;

// A positive normal value: significand with its top bit set, biased exponent.
struct Normal {
  std::uint64_t significande;
  int champ;
};

// significande + extra / 2^64 rounded to nearest, ties to even.
Normal arrondi(std::uint64_t significande, std::uint64_t extra, int champ) {
  if ((extra > kMoitie || (extra == kMoitie && (significande & 1) != 0)) && ++significande == 0) {
    significande = kMoitie;
    ++champ;
  }
  return {significande, champ};
}

// x times a table entry, rounded once.
Normal fois(Normal x, const Extended& facteur) {
  wide::U128 p = wide::multiply_wide(x.significande, facteur.significand);
  int champ = x.champ + extended_format::biased_exponent(facteur) - kBias + 1;
  if ((p.hi >> 63) == 0) {  // the product of two in [1, 2) lies in [1, 4)
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
    --champ;
  }
  return arrondi(p.hi, p.lo, champ);
}

// Each table entry's significand with its reciprocal, for divisions.
struct Diviseur {
  std::uint64_t significande;
  std::uint64_t reciproque;
  int champ;
};
template <int N>
constexpr auto diviseurs(const Extended (&table)[N]) {
  struct Table {
    Diviseur entree[N];
  } t{};
  for (int i = 0; i < N; ++i)
    t.entree[i] = {table[i].significand, wide::reciprocal(table[i].significand),
                   extended_format::biased_exponent(table[i])};
  return t;
}
constexpr auto kPremiere = diviseurs(puissances_dix::kPremiere);
constexpr auto kDeuxieme = diviseurs(puissances_dix::kDeuxieme);
constexpr auto kTroisieme = diviseurs(puissances_dix::kTroisieme);

// x divided by a table entry, rounded once: the quotient of 128 by 64 bits
// through the reciprocal, its remainder telling the bits below.
Normal divise(Normal x, const Diviseur& d) {
  const bool decale = x.significande >= d.significande;  // the quotient then fills 64 bits
  const std::uint64_t haut = decale ? x.significande >> 1 : x.significande;
  const std::uint64_t bas = decale ? x.significande << 63 : 0;
  std::uint64_t reste = 0;
  const std::uint64_t q =
      wide::divide_by_reciprocal(haut, bas, d.significande, d.reciproque, reste);
  std::uint64_t extra = 0;  // nothing, below, exactly or above half
  if (reste != 0) {
    const std::uint64_t complement = d.significande - reste;
    extra = reste > complement ? kMoitie | 1 : reste == complement ? kMoitie : 1;
  }
  return arrondi(q, extra, x.champ - d.champ + kBias - (decale ? 0 : 1));
}

// PuissanceDix(x, n), the same factors in the same order.
Normal puissance_dix(Normal x, int n) {
  if (n == 0) return x;
  const int m = n < 0 ? -n : n;
  const int k = (m / 32) % 16, j = m / 512;
  if (n > 0) {
    x = fois(x, puissances_dix::kPremiere[m % 32]);
    if (k != 0) x = fois(x, puissances_dix::kDeuxieme[k - 1]);
    if (j != 0) x = fois(x, puissances_dix::kTroisieme[j - 1]);
  } else {
    x = divise(x, kPremiere.entree[m % 32]);
    if (k != 0) x = divise(x, kDeuxieme.entree[k - 1]);
    if (j != 0) x = divise(x, kTroisieme.entree[j - 1]);
  }
  return x;
}

// q + r / 10 rounded to an integer, to nearest, ties to even.
std::uint64_t demi_pair(std::uint64_t q, std::uint64_t r) {
  return q + ((r > 5 || (r == 5 && (q & 1) != 0)) ? 1 : 0);
}

// |x| x 10^(18 - k) rounded to an integer, with one step down when that
// leaves 19 digits; false when the scaled value is outside 1 to 2^64, which
// the estimate of k never gives.
bool entier_a_dix_huit_chiffres(Normal x, int& k, std::uint64_t& r) {
  const Normal s = puissance_dix(x, 18 - k);
  const int fraction = kBias + 63 - s.champ;
  if (fraction < 1 || fraction > 63) return false;
  r = s.significande >> fraction;
  const std::uint64_t reste = s.significande << (64 - fraction);  // in units of 2^-64
  if (reste > kMoitie || (reste == kMoitie && (r & 1) != 0)) ++r;
  if (r >= kDixPuissance18) {
    // r / 10 rounded to extended keeps at least three bits below the point,
    // so rounding it to an integer is rounding the exact quotient.
    r = demi_pair(r / 10, r % 10);
    ++k;
  }
  return true;
}

}  // namespace

bool DixHuitChiffresSurEntiers(Extended x, FormeDecimale& forme) {
  const int champ = extended_format::biased_exponent(x);
  if (champ == 0 || champ == extended_format::kExponentMask || (x.significand >> 63) == 0)
    return false;
  const Normal absolu{x.significand, champ};
  int k = EstimationK(champ - kBias);
  std::uint64_t r = 0;
  if (!entier_a_dix_huit_chiffres(absolu, k, r)) return false;
  if (r < kDixPuissance17) {
    --k;
    if (!entier_a_dix_huit_chiffres(absolu, k, r)) return false;
  }
  if (r == kDixPuissance18) {
    r /= 10;
    ++k;
  }
  forme.negatif = extended_format::is_negative(x);
  forme.k = k;
  forme.nombre = 18;
  forme.chiffres = r;
  return true;
}
