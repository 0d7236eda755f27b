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

// The eight digits of v < 10^8, most significant first, from two
// independent halves. (Building the eight bytes in a register by
// multiplications and storing them at once took as long, with more
// instructions.)
void ecrire_huit_chiffres(char* sortie, std::uint32_t v) {
  const std::uint32_t haut = v / 10000, bas = v % 10000;
  ecrire_deux_chiffres(sortie, haut / 100);
  ecrire_deux_chiffres(sortie + 2, haut % 100);
  ecrire_deux_chiffres(sortie + 4, bas / 100);
  ecrire_deux_chiffres(sortie + 6, bas % 100);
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

FormeDecimale DixHuitChiffresParOperations(Extended x) {
  FormeDecimale forme;
  if (extended_format::below_normal_range(x)) return forme;

  const Extended absolu = ext::abs(x);
  forme.k = EstimationK(extended_format::binary_exponent(x));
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

char* EcrireChiffres(char* sortie, std::uint64_t v, int nombre) {
  constexpr std::uint64_t kCentMillions = 100000000;
  char* const fin = sortie + nombre;
  char* p = fin;
  for (; nombre > 8; nombre -= 8, p -= 8) {
    ecrire_huit_chiffres(p - 8, static_cast<std::uint32_t>(v % kCentMillions));
    v /= kCentMillions;
  }
  auto reste = static_cast<std::uint32_t>(v);
  for (; nombre >= 2; nombre -= 2, reste /= 100) {
    p -= 2;
    ecrire_deux_chiffres(p, reste % 100);
  }
  if (nombre == 1) p[-1] = static_cast<char>('0' + reste);
  return fin;
}
