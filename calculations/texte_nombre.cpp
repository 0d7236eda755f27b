#include "texte_nombre.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "forme_decimale.h"
#include "separateur.h"

namespace {

constexpr int kPrecisionGenerale = 15;

bool non_fini(Extended x) {
  return extended_format::is_nan(x) || extended_format::is_infinite(x);
}
std::string texte_non_fini(Extended x) {
  if (extended_format::is_nan(x)) return "NAN";
  return ext::is_negative(x) ? "-INF" : "INF";
}

// The layouts write into a buffer on the stack, long enough for any text
// of either format ("-", 18 integer digits, the separator, 18 decimals) and
// for the fixed-size runs of zeros written past the end; the string is made
// once from it, so that a text of up to 15 characters needs no allocation.
constexpr int kPlusLongTexte = 38;
constexpr int kZerosMax = 18;
struct Tampon {
  char octets[kPlusLongTexte + kZerosMax];
};

// n zeros, 0 <= n <= 18: always eighteen written, one store each of sixteen
// and two bytes, the text going on after the n-th.
char* ecrire_zeros(char* p, int n) {
  std::memset(p, '0', kZerosMax);
  return p + n;
}

// The digits of an exponent, below 5000, without leading zeros.
char* ecrire_exposant(char* p, int n) {
  const int chiffres = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
  return EcrireChiffres(p, static_cast<std::uint64_t>(n), chiffres);
}

// Splits the form's digits where the separator goes: 10^(digits after it).
std::uint64_t dix_puissance(int n) {
  return kPuissancesDix.puissance[n];
}

// The general layout of a cut form, at precision p.
char* disposition_generale(char* p, const FormeDecimale& forme, int precision, char separateur) {
  if (forme.vide()) {
    *p++ = '0';
    return p;
  }
  if (forme.negatif) *p++ = '-';
  const int k = forme.k, n = forme.nombre;
  const std::uint64_t c = forme.chiffres;
  if (k > precision || k < -3) {
    // The digits one place on, then the first moved before the separator.
    EcrireChiffres(p + 1, c, n);
    p[0] = p[1];
    if (n > 1) {
      p[1] = separateur;
      p += n + 1;
    } else {
      p += 1;
    }
    *p++ = 'E';
    if (k - 1 < 0) *p++ = '-';
    return ecrire_exposant(p, std::abs(k - 1));
  }
  if (k <= 0) {
    *p++ = '0';
    *p++ = separateur;
    p = ecrire_zeros(p, -k);
    return EcrireChiffres(p, c, n);
  }
  if (n <= k) return ecrire_zeros(EcrireChiffres(p, c, n), k - n);
  const std::uint64_t apres = dix_puissance(n - k);
  p = EcrireChiffres(p, c / apres, k);
  *p++ = separateur;
  return EcrireChiffres(p, c % apres, n - k);
}

// The fixed layout of a cut form whose integer part has at most p digits,
// with d decimals.
char* disposition_fixe(char* p, const FormeDecimale& forme, int d, char separateur) {
  if (forme.negatif) *p++ = '-';
  const int entiers = std::max(forme.k, 0);
  const int n = forme.nombre;
  const int decimales_chiffres = std::max(n - entiers, 0);
  const std::uint64_t apres = dix_puissance(decimales_chiffres);
  if (entiers == 0) {
    *p++ = '0';
  } else if (n <= entiers) {
    p = ecrire_zeros(EcrireChiffres(p, forme.chiffres, n), entiers - n);
  } else {
    p = EcrireChiffres(p, forme.chiffres / apres, entiers);
  }
  if (d > 0) {
    *p++ = separateur;
    const int zeros = std::min(std::max(-forme.k, 0), d);
    p = ecrire_zeros(p, zeros);
    p = EcrireChiffres(p, forme.chiffres % apres, decimales_chiffres);
    p = ecrire_zeros(p, d - zeros - decimales_chiffres);
  }
  return p;
}

std::string texte(const Tampon& tampon, const char* fin) {
  return std::string(tampon.octets, static_cast<std::size_t>(fin - tampon.octets));
}

}  // namespace

std::string TexteGeneral(Extended x) {
  if (non_fini(x)) return texte_non_fini(x);
  const char separateur = SeparateurDecimal;
  FormeDecimale forme = DixHuitChiffres(x);
  if (!forme.vide()) Couper(forme, kPrecisionGenerale);
  Tampon tampon;
  return texte(tampon, disposition_generale(tampon.octets, forme, kPrecisionGenerale, separateur));
}

std::string TexteFixe(Extended x, int precision, int decimales) {
  if (non_fini(x)) return texte_non_fini(x);
  const char separateur = SeparateurDecimal;
  const int p = std::clamp(precision, 2, 18);
  const int d = std::clamp(decimales, 0, 18);
  FormeDecimale forme = DixHuitChiffres(x);
  if (!forme.vide()) {
    if (forme.k + d < 0) {
      forme = FormeDecimale{};
    } else {
      Couper(forme, std::min(forme.k + d, p));
    }
  }
  Tampon tampon;
  char* const fin = forme.k > p ? disposition_generale(tampon.octets, forme, p, separateur)
                                : disposition_fixe(tampon.octets, forme, d, separateur);
  return texte(tampon, fin);
}
