#include "texte_nombre.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "digit_bytes.h"
#include "ecrire_chiffres.h"
#include "forme_decimale.h"
#include "separateur.h"

namespace {

constexpr int kPrecisionGenerale = 15;

bool non_fini(Extended x) {
  return extended_format::is_nan(x) || extended_format::is_infinite(x);
}
InlineText texte_non_fini(Extended x) {
  if (extended_format::is_nan(x)) return InlineText("NAN");
  return InlineText(ext::is_negative(x) ? "-INF" : "INF");
}

// The layouts write straight into the text's buffer from left to right:
// each step writes its characters from where the one before ended, and may
// store whole words past its own end (at most 15 bytes), which the next
// step or the end of the text covers. Nothing is measured first, and
// nothing is copied afterwards.

// n zeros (n >= 0), eight at a time.
char* ecrire_zeros(char* p, int n) {
  for (int i = 0; i < n; i += 8) digit_bytes::store_zeros(p + i);
  return p + n;
}

// Counted rather than tested in turn: random values' exponents have one,
// two or three digits at random, which branches would mispredict.
int chiffres_exposant(int n) {
  return 1 + (n >= 10 ? 1 : 0) + (n >= 100 ? 1 : 0) + (n >= 1000 ? 1 : 0);
}

// The digits of an exponent, below 5000, without leading zeros: its four
// digits, moved down past those zeros, stored at once.
char* ecrire_exposant(char* p, int n) {
  const int chiffres = chiffres_exposant(n);
  digit_bytes::store_four(
      p, digit_bytes::four_digits(static_cast<std::uint32_t>(n)) >> (8 * (4 - chiffres)));
  return p + chiffres;
}

// The n digits of c < 10^n (0 <= n <= 18), with the separator after the
// first m when 0 < m < n. Up to 16 digits they are made at once and stored
// whole, then once more from digit m on, one place further, with the
// separator between; the 17 and 18 digits of the fixed texts at those
// precisions go the exact road, byte by byte, the first m moved back
// before the separator afterwards.
[[gnu::always_inline]] inline char* ecrire_chiffres(char* p, std::uint64_t c, int n, int m,
                                                    char separateur) {
  const bool separe = m > 0 && m < n;
  if (n > 16) [[unlikely]] {
    char* const fin = EcrireChiffres(p + (separe ? 1 : 0), c, n);
    if (!separe) return fin;
    for (int i = 0; i < m; ++i) p[i] = p[i + 1];
    p[m] = separateur;
    return fin;
  }
  if (n == 0) return p;
  const digit_bytes::Bytes16 chiffres = digit_bytes::digits_of(c, n);
  digit_bytes::store(p, chiffres);
  if (!separe) return p + n;
  digit_bytes::store(p + m + 1, digit_bytes::shifted_down(chiffres, m));
  p[m] = separateur;
  return p + n + 1;
}

// The same with the separator after the first digit: the digits stored
// one place on, then the first digit put before the separator, from the
// register that made it.
[[gnu::always_inline]] inline char* ecrire_chiffres_scientifiques(char* p, std::uint64_t c, int n,
                                                                  char separateur) {
  if (n > 16) [[unlikely]]
    return ecrire_chiffres(p, c, n, 1, separateur);
  const digit_bytes::Bytes16 chiffres = digit_bytes::digits_of(c, n);
  digit_bytes::store(p + 1, chiffres);
  p[0] = digit_bytes::first_character(chiffres);
  p[1] = separateur;
  return p + n + (n > 1 ? 1 : 0);
}

bool scientifique(const FormeDecimale& forme, int precision) {
  return forme.k > precision || forme.k < -3;
}

// The general layout of a cut form, at precision p: scientific, or else
// 0.000ddd, ddd000 or ddd.ddd.
[[gnu::always_inline]] inline char* disposition_generale(char* p, const FormeDecimale& forme,
                                                         int precision, char separateur) {
  if (forme.vide()) {
    *p = '0';
    return p + 1;
  }
  *p = '-';
  p += forme.negatif ? 1 : 0;
  const int k = forme.k, n = forme.nombre;
  if (scientifique(forme, precision)) {
    p = ecrire_chiffres_scientifiques(p, forme.chiffres, n, separateur);
    p[0] = 'E';
    p[1] = '-';
    p += k - 1 < 0 ? 2 : 1;
    return ecrire_exposant(p, std::abs(k - 1));
  }
  if (k <= 0) {
    p[0] = '0';
    p[1] = separateur;
    p = ecrire_zeros(p + 2, -k);
    return ecrire_chiffres(p, forme.chiffres, n, 0, separateur);
  }
  if (n <= k) return ecrire_zeros(ecrire_chiffres(p, forme.chiffres, n, 0, separateur), k - n);
  return ecrire_chiffres(p, forme.chiffres, n, k, separateur);
}

// The fixed layout of a cut form whose integer part has at most p digits,
// with d decimals.
char* disposition_fixe(char* p, const FormeDecimale& forme, int d, char separateur) {
  *p = '-';
  p += forme.negatif ? 1 : 0;
  const int entiers = std::max(forme.k, 0);
  const int n = forme.nombre;
  if (n > entiers && entiers > 0) {
    // Digits on both sides of the separator (so d > 0), zeros after them.
    p = ecrire_chiffres(p, forme.chiffres, n, entiers, separateur);
    return ecrire_zeros(p, d - (n - entiers));
  }
  if (entiers == 0) {
    *p++ = '0';
  } else {
    p = ecrire_zeros(ecrire_chiffres(p, forme.chiffres, n, 0, separateur), entiers - n);
  }
  if (d > 0) {
    // Then only decimals: the zeros after the separator (-k of them when
    // k < 0), the digits when the integer part took none, zeros to d places.
    *p++ = separateur;
    const int zeros = std::min(std::max(-forme.k, 0), d);
    const int apres = entiers == 0 ? n : 0;
    p = ecrire_zeros(p, zeros);
    p = ecrire_chiffres(p, forme.chiffres, apres, 0, separateur);
    p = ecrire_zeros(p, d - zeros - apres);
  }
  return p;
}

// The text that a layout wrote from the start of the buffer to `fin`.
void fixer_taille(InlineText& texte, const char* fin) {
  texte.set_size(static_cast<std::size_t>(fin - texte.data()));
}

[[gnu::always_inline]] inline InlineText texte_general(Extended x, char separateur) {
  const FormeDecimale forme = FormeGenerale(x, kPrecisionGenerale);
  InlineText texte;
  fixer_taille(texte, disposition_generale(texte.buffer(), forme, kPrecisionGenerale, separateur));
  return texte;
}

[[gnu::always_inline]] inline InlineText texte_fixe(Extended x, int precision, int decimales,
                                                    char separateur) {
  const int p = std::clamp(precision, 2, 18);
  const int d = std::clamp(decimales, 0, 18);
  const FormeDecimale forme = FormeFixe(x, p, d);
  InlineText texte;
  fixer_taille(texte, forme.k > p ? disposition_generale(texte.buffer(), forme, p, separateur)
                                  : disposition_fixe(texte.buffer(), forme, d, separateur));
  return texte;
}

// The layouts write the separator as one byte. A separator of several bytes
// (U+066B, from an 8-bit locale) is written as a point first and put in its
// place afterwards, out of the common road: no other byte of a number text
// is a point. A separator is one character, at most 4 bytes: the text stays
// within InlineText::kLongest.
constexpr char kMarque = '.';

InlineText avec_separateur(InlineText texte, std::string_view separateur) {
  const std::size_t taille = texte.size();
  const std::size_t i = texte.view().find(kMarque);
  if (i == std::string_view::npos) return texte;
  char* const octets = texte.buffer();
  std::memmove(octets + i + separateur.size(), octets + i + 1, taille - i - 1);
  std::memcpy(octets + i, separateur.data(), separateur.size());
  texte.set_size(taille - 1 + separateur.size());
  return texte;
}

// Out of the common road, which then holds one copy of each layout.
[[gnu::noinline]] InlineText general_avec_separateur(Extended x, std::string_view separateur) {
  return avec_separateur(texte_general(x, kMarque), separateur);
}
[[gnu::noinline]] InlineText fixe_avec_separateur(Extended x, int precision, int decimales,
                                                  std::string_view separateur) {
  return avec_separateur(texte_fixe(x, precision, decimales, kMarque), separateur);
}

}  // namespace

InlineText TexteGeneral(Extended x) {
  if (non_fini(x)) return texte_non_fini(x);
  const std::string_view separateur = SeparateurDecimal;
  if (separateur.size() != 1) [[unlikely]]
    return general_avec_separateur(x, separateur);
  return texte_general(x, separateur[0]);
}

InlineText TexteFixe(Extended x, int precision, int decimales) {
  if (non_fini(x)) return texte_non_fini(x);
  const std::string_view separateur = SeparateurDecimal;
  if (separateur.size() != 1) [[unlikely]]
    return fixe_avec_separateur(x, precision, decimales, separateur);
  return texte_fixe(x, precision, decimales, separateur[0]);
}
