// LireNombre's common entry: [+|-] digits [sep digits] [(E|e) [+|-] digits]
// with at most nineteen digits, which covers what users type, read in one
// pass with few tests; any other text goes to the full reading
// (lecture_complete.h).
#include "lire_nombre.h"

#include <cstdint>

#include "eight_digits.h"
#include "lecture_complete.h"
#include "separateur.h"

namespace {

using lecture::kChiffresSansDebordement;
using lecture::kEchelleExacte;
using lecture::kExposantArret;
using lecture::lire_complet;

// wraps beyond nineteen digits; the caller counts them. Inline in both
// places, so that n stays in a register.
struct Chiffres {
  const char* fin;
  std::uint64_t n;
};

// One by one: the short texts, which hold too few bytes to read eight.
[[gnu::always_inline]] inline Chiffres prendre_chiffres(const char* p, const char* fin,
                                                        std::uint64_t n) {
  for (unsigned d; p != fin && (d = static_cast<unsigned char>(*p - '0')) < 10; ++p) n = n * 10 + d;
  return {p, n};
}

// The first two one by one, as most runs are as short (the integer part
// above all), then up to eight at a time: eight bytes from p, or the last
// ones of a text of eight bytes or more, however many digits they start
// with.
constexpr std::uint64_t kPuissances[9] = {1,      10,      100,      1000,     10000,
                                          100000, 1000000, 10000000, 100000000};
[[gnu::always_inline]] inline Chiffres prendre_chiffres_par_huit(const char* p, const char* fin,
                                                                 std::uint64_t n) {
  for (int i = 0; i < 2; ++i, ++p) {
    const unsigned d = p != fin ? static_cast<unsigned char>(*p - '0') : 10;
    if (d >= 10) return {p, n};
    n = n * 10 + d;
  }
  for (;;) {
    const std::ptrdiff_t reste = fin - p;
    if (reste <= 0) break;
    const std::uint64_t huit = reste >= 8 ? eight_digits::load_eight(p)
                                          : eight_digits::load_last(fin, static_cast<int>(reste));
    const int k = eight_digits::leading_digits(huit);
    if (k == 0) break;
    n = n * kPuissances[k] + eight_digits::value_of_first(huit, k);
    p += k;
    if (k < 8) break;
  }
  return {p, n};
}

template <bool kHuit>
[[gnu::always_inline]] inline Chiffres prendre_les_chiffres(const char* p, const char* fin,
                                                            std::uint64_t n) {
  if constexpr (kHuit) return prendre_chiffres_par_huit(p, fin, n);
  return prendre_chiffres(p, fin, n);
}

// What the common entry makes of a text: its value, or the number it reads
// when that needs the tables, or nothing (the full reading takes the text).
enum class Lecture { Valeur, Echelle, Autre };
struct Lu {
  bool negatif;
  std::uint64_t n;
  int q;
};

// The common entry: [+|-] digits [sep digits] [(E|e) [+|-] digits], at most
// nineteen digits before the exponent and at least one, nothing else (no
// space). It gives what the full reading gives for such a text: the digits
// are exact, so the value is one exact scaling or PuissanceDix of the whole
// number. kHuit for the texts long enough to hold eight digits: the short
// ones need neither the loop's test nor the registers its constants take.
template <bool kHuit>
[[gnu::always_inline]] inline Lecture lire_court(std::string_view texte, char separateur, Lu& lu,
                                                 Extended& v) {
  constexpr std::ptrdiff_t kPlusLong = 32;
  const char* p = texte.data();
  const char* const fin = p + texte.size();
  if (p == fin || fin - p > kPlusLong || separateur == ' ') return Lecture::Autre;
  const bool negatif = *p == '-';
  p += negatif || *p == '+' ? 1 : 0;
  const char* const debut = p;
  Chiffres c = prendre_les_chiffres<kHuit>(p, fin, 0);
  p = c.fin;
  std::ptrdiff_t chiffres = p - debut;
  int q = 0;
  if (p != fin && *p == separateur) {
    const char* const fraction = ++p;
    c = prendre_les_chiffres<kHuit>(p, fin, c.n);
    p = c.fin;
    q = -static_cast<int>(p - fraction);
    chiffres += p - fraction;
  }
  // No digit, or more than nineteen.
  if (static_cast<std::size_t>(chiffres - 1) >= kChiffresSansDebordement) return Lecture::Autre;
  if (p != fin) {
    if ((*p | 0x20) != 'e') return Lecture::Autre;
    ++p;
    const bool exposant_negatif = p != fin && *p == '-';
    p += p != fin && (*p == '-' || *p == '+') ? 1 : 0;
    // Up to four digits and below 500, where the reading would not stop
    // early: the full reading takes any other exponent.
    const char* const exposant = p;
    unsigned e = 0;
    for (unsigned d; p != fin && (d = static_cast<unsigned char>(*p - '0')) < 10; ++p)
      e = e * 10 + d;
    if (p != fin || p - exposant > 4 || e >= kExposantArret) return Lecture::Autre;
    q += exposant_negatif ? -static_cast<int>(e) : static_cast<int>(e);
  }
  if (q < -kEchelleExacte || q > kEchelleExacte) {
    lu = {negatif, c.n, q};
    return Lecture::Echelle;
  }
  v = ext::scale_exact(c.n, q);
  if (negatif) v = ext::neg(v);
  return Lecture::Valeur;
}

// PuissanceDix(n, q) for the scales beyond the exact powers. Out of line,
// so that the common entry does not save the registers of the tables'
// steps on every text.
[[gnu::noinline]] Extended par_les_tables(std::uint64_t n, int q) {
  return ext::scale_integer(n, q);
}

// The text, short or long, by the common entry where it can.
template <bool kHuit>
[[gnu::always_inline]] inline Extended lire(std::string_view texte, char separateur) {
  Lu lu;
  Extended v;
  const Lecture l = lire_court<kHuit>(texte, separateur, lu, v);
  if (l == Lecture::Valeur) return v;
  if (l == Lecture::Echelle) {
    v = par_les_tables(lu.n, lu.q);
    if (!ext::is_infinite(v)) return lu.negatif ? ext::neg(v) : v;
  }
  return lire_complet(texte);
}

// Each out of line, so that LireNombre only chooses: neither takes the
// other's stack frame.
[[gnu::noinline]] Extended lire_bref(std::string_view texte, char separateur) {
  return lire<false>(texte, separateur);
}
[[gnu::noinline]] Extended lire_long(std::string_view texte, char separateur) {
  return lire<true>(texte, separateur);
}

}  // namespace

Extended LireNombre(std::string_view texte) {
  // The working state whatever the caller's; the caller's is restored, with
  // no flag pending, however LireNombre ends (a text that fails included).
  ext::ScopedWorkingState etat;
  // The common entry compares bytes: a separator of several bytes takes the full reading.
  if (SeparateurDecimal.size() != 1) return lire_complet(texte);
  if (texte.size() >= 8) return lire_long(texte, SeparateurDecimal[0]);
  return lire_bref(texte, SeparateurDecimal[0]);
}
