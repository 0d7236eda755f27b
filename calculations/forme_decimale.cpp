#include "forme_decimale.h"

#include "puissance_dix.h"

namespace {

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
    r = ext::round_to_integer(ext::div(r, ext::from_integer(10)));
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
  for (int i = 17; i >= 0; --i) {
    forme.chiffres[i] = static_cast<char>('0' + entier % 10);
    entier /= 10;
  }
  forme.nombre = 18;
  forme.negatif = ext::is_negative(x);
  return forme;
}

void Couper(FormeDecimale& forme, int n) {
  if (n < forme.nombre && forme.chiffres[n] >= '5') {
    int i = n - 1;
    while (i >= 0 && forme.chiffres[i] == '9') --i;
    if (i < 0) {
      forme.chiffres[0] = '1';
      forme.nombre = 1;
      ++forme.k;
    } else {
      ++forme.chiffres[i];
      forme.nombre = i + 1;
    }
    return;
  }
  if (n < forme.nombre) forme.nombre = n;
  while (forme.nombre > 0 && forme.chiffres[forme.nombre - 1] == '0') --forme.nombre;
  if (forme.vide()) forme.negatif = false;
}
