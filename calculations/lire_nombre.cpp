#include "lire_nombre.h"

#include <cstdint>

#include "eight_digits.h"
#include "erreurs.h"
#include "puissance_dix.h"
#include "separateur.h"

namespace {

// Below this scale the three tables cannot reach; the value is taken as zero.
constexpr std::int64_t kPlusPetiteEchelle = -5119;
// The exponent stops being read once it reaches this.
constexpr int kExposantArret = 500;
// Up to this scale the power of ten is exact and the scaling one operation.
constexpr std::int64_t kEchelleExacte = 27;

// The first nineteen digits always stay below 2^64: no check needed.
constexpr std::size_t kChiffresSansDebordement = 19;

// What the text says, read in one pass: the number is -/+ digits x 10^q, the
// digits standing before and after the separator; n is the digits as one
// whole number while it stays below 2^64.
struct Nombre {
  bool negatif = false;
  bool exact = true;  // n holds every digit
  std::uint64_t n = 0;
  std::string_view entiers;
  std::string_view fraction;
  std::int64_t q = 0;
};

bool est_chiffre(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// The digits as one whole number while it stays below 2^64. A local of the
// reading, so that it lives in registers.
struct Accumulateur {
  std::uint64_t n = 0;
  std::size_t chiffres = 0;
  bool exact = true;
};

// The digits from p on, also none, added to the accumulator; returns where
// they end.
const char* lire_chiffres(const char* p, const char* fin, Accumulateur& a) {
  for (; p != fin && est_chiffre(*p); ++p) {
    const auto d = static_cast<std::uint64_t>(*p - '0');
    if (a.chiffres++ < kChiffresSansDebordement) {
      a.n = a.n * 10 + d;
    } else if (a.exact &&
               (__builtin_mul_overflow(a.n, 10, &a.n) || __builtin_add_overflow(a.n, d, &a.n))) {
      a.exact = false;
    }
  }
  return p;
}

const char* sauter_espaces(const char* p, const char* fin) {
  while (p != fin && *p == ' ') ++p;
  return p;
}

// spaces* [+|-] digits* [sep digits*] [(E|e) [+|-] digits*] spaces*, with a
// digit or the separator before the exponent; false when the text is not so.
bool analyser(std::string_view texte, std::string_view separateur, Nombre& nombre) {
  const char* p = texte.data();
  const char* const fin = p + texte.size();
  p = sauter_espaces(p, fin);
  if (p != fin && *p == '-') {
    nombre.negatif = true;
    ++p;
  } else if (p != fin && *p == '+') {
    ++p;
  }
  Accumulateur a;
  const char* debut = p;
  p = lire_chiffres(p, fin, a);
  nombre.entiers = std::string_view(debut, static_cast<std::size_t>(p - debut));
  const bool separateur_lu =
      std::string_view(p, static_cast<std::size_t>(fin - p)).starts_with(separateur);
  if (separateur_lu) {
    debut = p += separateur.size();
    p = lire_chiffres(p, fin, a);
    nombre.fraction = std::string_view(debut, static_cast<std::size_t>(p - debut));
  }
  nombre.n = a.n;
  nombre.exact = a.exact;
  if (nombre.entiers.empty() && !separateur_lu) return false;
  nombre.q = -static_cast<std::int64_t>(nombre.fraction.size());
  if (p != fin && (*p == 'E' || *p == 'e')) {
    ++p;
    const bool exposant_negatif = p != fin && *p == '-';
    if (p != fin && (*p == '-' || *p == '+')) ++p;
    int e = 0;
    for (; e < kExposantArret && p != fin && est_chiffre(*p); ++p) e = e * 10 + (*p - '0');
    nombre.q += exposant_negatif ? -e : e;
  }
  return sauter_espaces(p, fin) == fin;
}

// a x 10 + d for each digit, each operation rounded to extended: exact while
// the digits so far stay below 2^64, then rounded as they come.
Extended accumuler(const Nombre& nombre) {
  const Extended dix = ext::from_integer(10);
  Extended a = ext::from_integer(0);
  const auto ajouter = [&](std::string_view chiffres) {
    for (char c : chiffres)
      a = ext::add(ext::mul(a, dix), ext::from_integer(static_cast<std::uint64_t>(c - '0')));
  };
  ajouter(nombre.entiers);
  ajouter(nombre.fraction);
  return a;
}

// |value| of a number beyond one exact scaling; an infinity when the digits
// or the value overflow. While the digits stay below 2^64 each step of the
// accumulation is exact, so the accumulator is the whole number n itself.
// Out of line, so that the common case stays short.
[[gnu::noinline]] Extended valeur_absolue_mise_a_l_echelle(const Nombre& nombre) {
  const Extended a = nombre.exact ? ext::from_integer(nombre.n) : accumuler(nombre);
  if (ext::is_infinite(a)) return a;
  if (nombre.q < kPlusPetiteEchelle) return ext::from_integer(0);
  return PuissanceDix(a, static_cast<int>(nombre.q));
}

// |value| of the number: one exact scaling when the digits stay below 2^64
// and the scale within 27.
Extended valeur_absolue(const Nombre& nombre) {
  if (nombre.exact && nombre.q >= -kEchelleExacte && nombre.q <= kEchelleExacte)
    return ext::scale_exact(nombre.n, static_cast<int>(nombre.q));
  return valeur_absolue_mise_a_l_echelle(nombre);
}

// The digits from p on, also none, taken into n, and where they end. n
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

// Any other text, read in full (below).
[[gnu::noinline]] Extended lire_complet(std::string_view texte);

// The text, short or long, by the common entry where it can.
template <bool kHuit>
[[gnu::always_inline]] inline Extended lire(std::string_view texte, char separateur) {
  Lu lu;
  Extended v;
  const Lecture l = lire_court<kHuit>(texte, separateur, lu, v);
  if (l == Lecture::Valeur) return v;
  if (l == Lecture::Echelle) {
    v = ext::scale_integer(lu.n, lu.q);  // PuissanceDix(n, q)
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

// Out of line as well: the failure is the rare case.
[[noreturn, gnu::noinline]] void echouer(std::string_view texte) {
  throw EConvertError(texte);
}

Extended lire_complet(std::string_view texte) {
  Nombre nombre;
  if (!analyser(texte, SeparateurDecimal, nombre)) echouer(texte);
  const Extended v = valeur_absolue(nombre);
  if (ext::is_infinite(v)) echouer(texte);
  return nombre.negatif ? ext::neg(v) : v;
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
