#include "texte_nombre.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "ecrire_chiffres.h"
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

// Each layout is measured first, from the form alone, then written straight
// into a string of that length: nothing is copied afterwards, as a copy of
// a buffer just written byte by byte would wait for those stores to drain.

// n zeros.
char* ecrire_zeros(char* p, int n) {
  for (int i = 0; i < n; ++i) *p++ = '0';
  return p;
}

int chiffres_exposant(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
}

// The digits of an exponent, below 5000, without leading zeros.
char* ecrire_exposant(char* p, int n) {
  return EcrireChiffres(p, static_cast<std::uint64_t>(n), chiffres_exposant(n));
}

// The n digits of c with the separator after the first m (0 < m < n): all
// written one place on, then the first m moved back before the separator,
// which spares a division of c in two.
char* ecrire_avec_separateur(char* p, std::uint64_t c, int n, int m, char separateur) {
  char* const fin = EcrireChiffres(p + 1, c, n);
  for (int i = 0; i < m; ++i) p[i] = p[i + 1];
  p[m] = separateur;
  return fin;
}

bool scientifique(const FormeDecimale& forme, int precision) {
  return forme.k > precision || forme.k < -3;
}

// The length of the general layout of a cut form, at precision p.
int taille_generale(const FormeDecimale& forme, int precision) {
  if (forme.vide()) return 1;
  const int signe = forme.negatif ? 1 : 0, k = forme.k, n = forme.nombre;
  if (scientifique(forme, precision))
    return signe + n + (n > 1 ? 1 : 0) + 1 + (k - 1 < 0 ? 1 : 0) +
           chiffres_exposant(std::abs(k - 1));
  if (k <= 0) return signe + 2 - k + n;
  return signe + (n <= k ? k : n + 1);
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
  if (scientifique(forme, precision)) {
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
  return ecrire_avec_separateur(p, c, n, k, separateur);
}

// The length of the fixed layout with d decimals.
int taille_fixe(const FormeDecimale& forme, int d) {
  return (forme.negatif ? 1 : 0) + std::max(forme.k, 1) + (d > 0 ? 1 + d : 0);
}

// The fixed layout of a cut form whose integer part has at most p digits,
// with d decimals.
char* disposition_fixe(char* p, const FormeDecimale& forme, int d, char separateur) {
  if (forme.negatif) *p++ = '-';
  const int entiers = std::max(forme.k, 0);
  const int n = forme.nombre;
  if (n > entiers && entiers > 0) {
    // Digits on both sides of the separator (so d > 0), zeros after them.
    p = ecrire_avec_separateur(p, forme.chiffres, n, entiers, separateur);
    return ecrire_zeros(p, d - (n - entiers));
  }
  if (entiers == 0) {
    *p++ = '0';
  } else {
    p = ecrire_zeros(EcrireChiffres(p, forme.chiffres, n), entiers - n);
  }
  if (d > 0) {
    // Then only decimals: the zeros after the separator (-k of them when
    // k < 0), the digits when the integer part took none, zeros to d places.
    *p++ = separateur;
    const int zeros = std::min(std::max(-forme.k, 0), d);
    const int apres = entiers == 0 ? n : 0;
    p = ecrire_zeros(p, zeros);
    p = EcrireChiffres(p, forme.chiffres, apres);
    p = ecrire_zeros(p, d - zeros - apres);
  }
  return p;
}

// A string of the measured length, written in place by `disposition`. It is
// made at a constant length, whose fill is a few stores (a measured length
// is filled by a call to memset), and then cut to the measure: 15
// characters, which every string holds without an allocation, or 31, which
// every text of a number but the longest fixed ones fits.
template <class Disposition>
std::string ecrire(int taille, Disposition disposition) {
  constexpr std::size_t kSansAllocation = 15, kCourt = 31;
  const auto n = static_cast<std::size_t>(taille);
  std::string texte = n <= kSansAllocation ? std::string(kSansAllocation, '\0')
                      : n <= kCourt        ? std::string(kCourt, '\0')
                                           : std::string(n, '\0');
  texte.resize(n);
  disposition(texte.data());
  return texte;
}

std::string texte_general(Extended x, char separateur) {
  FormeDecimale forme = DixHuitChiffres(x);
  if (!forme.vide()) Couper(forme, kPrecisionGenerale);
  return ecrire(taille_generale(forme, kPrecisionGenerale), [&](char* texte) {
    disposition_generale(texte, forme, kPrecisionGenerale, separateur);
  });
}

std::string texte_fixe(Extended x, int precision, int decimales, char separateur) {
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
  if (forme.k > p) {
    return ecrire(taille_generale(forme, p),
                  [&](char* texte) { disposition_generale(texte, forme, p, separateur); });
  }
  return ecrire(taille_fixe(forme, d),
                [&](char* texte) { disposition_fixe(texte, forme, d, separateur); });
}

// The layouts write the separator as one byte. A separator of several bytes
// (U+066B, from an 8-bit locale) is written as a point first and put in its
// place afterwards, out of the common road: no other byte of a number text
// is a point.
constexpr char kMarque = '.';

[[gnu::noinline]] std::string avec_separateur(std::string texte, std::string_view separateur) {
  if (const std::size_t i = texte.find(kMarque); i != std::string::npos)
    texte.replace(i, 1, separateur);
  return texte;
}

}  // namespace

std::string TexteGeneral(Extended x) {
  if (non_fini(x)) return texte_non_fini(x);
  const std::string_view separateur = SeparateurDecimal;
  if (separateur.size() != 1) [[unlikely]]
    return avec_separateur(texte_general(x, kMarque), separateur);
  return texte_general(x, separateur[0]);
}

std::string TexteFixe(Extended x, int precision, int decimales) {
  if (non_fini(x)) return texte_non_fini(x);
  const std::string_view separateur = SeparateurDecimal;
  if (separateur.size() != 1) [[unlikely]]
    return avec_separateur(texte_fixe(x, precision, decimales, kMarque), separateur);
  return texte_fixe(x, precision, decimales, separateur[0]);
}
