#include "forme_decimale.h"

#include <cstring>

#include "puissance_dix.h"

namespace {

// Two decimal digits per entry, "00" to "99": the digits come out two at a
// time, from independent quotients, instead of one division by ten after
// the other.
constexpr auto kDeuxChiffres = [] {
  struct Table {
    char paire[100][2];
  } t{};
  for (int i = 0; i < 100; ++i) {
    t.paire[i][0] = static_cast<char>('0' + i / 10);
    t.paire[i][1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

void ecrire_deux_chiffres(char* sortie, std::uint32_t v) {
  std::memcpy(sortie, kDeuxChiffres.paire[v], 2);
}

// The four digits of v < 10^4, most significant first.
void ecrire_quatre_chiffres(char* sortie, std::uint32_t v) {
  ecrire_deux_chiffres(sortie, v / 100);
  ecrire_deux_chiffres(sortie + 2, v % 100);
}

// The nine digits of v < 10^9, most significant first.
void ecrire_neuf_chiffres(char* sortie, std::uint32_t v) {
  sortie[0] = static_cast<char>('0' + v / 100000000);
  v %= 100000000;
  const std::uint32_t haut = v / 10000, bas = v % 10000;
  ecrire_deux_chiffres(sortie + 1, haut / 100);
  ecrire_deux_chiffres(sortie + 3, haut % 100);
  ecrire_deux_chiffres(sortie + 5, bas / 100);
  ecrire_deux_chiffres(sortie + 7, bas % 100);
}

// The eighteen digits of r < 10^18, most significant first.
void ecrire_dix_huit_chiffres(char* sortie, std::uint64_t r) {
  constexpr std::uint64_t kMilliard = 1000000000;
  ecrire_neuf_chiffres(sortie, static_cast<std::uint32_t>(r / kMilliard));
  ecrire_neuf_chiffres(sortie + 9, static_cast<std::uint32_t>(r % kMilliard));
}

// floor(e x log10(2)) + 1, with log10(2) taken as 19728 / 65536; the shift
// rounds towards minus infinity for negative e as well.
int estimation_k(int e) {
  return ((e * 19728) >> 16) + 1;
}

// |x| x 10^(18 - k) rounded to an integer, with one step down when that
// leaves 19 digits.
Extended entier_a_dix_huit_chiffres(Extended absolu, int& k) {
  const Extended dix_puissance_18 = ext::from_integer(1000000000000000000ULL);
  Extended r = ext::round_to_integer(PuissanceDix(absolu, 18 - k));
  if (!ext::less(r, dix_puissance_18)) {
    // r is a whole number below 10^19 < 2^64: r / 10 is the exact integer
    // divided by the exact 10, which scale_exact does without a division.
    r = ext::round_to_integer(ext::scale_exact(ext::to_integer(r), -1));
    ++k;
  }
  return r;
}

}  // namespace

FormeDecimale DixHuitChiffres(Extended x) {
  FormeDecimale forme;
  if (extended_format::below_normal_range(x)) return forme;

  const Extended absolu = ext::abs(x);
  forme.k = estimation_k(extended_format::binary_exponent(x));
  ext::ScopedWorkingState etat;
  Extended r = entier_a_dix_huit_chiffres(absolu, forme.k);
  if (ext::less(r, ext::from_integer(100000000000000000ULL))) {
    --forme.k;
    r = entier_a_dix_huit_chiffres(absolu, forme.k);
  }

  std::uint64_t entier = ext::to_integer(r);
  if (entier == 1000000000000000000ULL) {
    // Only a value a hair below a power of ten rounds up this far: the same
    // number, written with 18 digits.
    entier /= 10;
    ++forme.k;
  }
  forme.chiffres = entier;
  forme.nombre = 18;
  forme.negatif = ext::is_negative(x);
  return forme;
}

// The eight digits of v < 10^8, most significant first.
void ecrire_huit_chiffres(char* sortie, std::uint32_t v) {
  ecrire_quatre_chiffres(sortie, v / 10000);
  ecrire_quatre_chiffres(sortie + 4, v % 10000);
}

void ChiffresDecimaux(const FormeDecimale& forme, char sortie[18]) {
  // Only as many digits as there are, by groups of four, eight or sixteen:
  // most shown values have few.
  constexpr std::uint64_t kCentMillions = 100000000;
  const std::uint64_t c = forme.chiffres;
  if (c < 10000) {
    ecrire_quatre_chiffres(sortie + 14, static_cast<std::uint32_t>(c));
  } else if (c < kCentMillions) {
    ecrire_huit_chiffres(sortie + 10, static_cast<std::uint32_t>(c));
  } else if (c < kCentMillions * kCentMillions) {
    ecrire_huit_chiffres(sortie + 2, static_cast<std::uint32_t>(c / kCentMillions));
    ecrire_huit_chiffres(sortie + 10, static_cast<std::uint32_t>(c % kCentMillions));
  } else {
    ecrire_dix_huit_chiffres(sortie, c);
  }
}
