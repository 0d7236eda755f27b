#include "lecture_complete.h"

#include <cstdint>

#include "erreurs.h"
#include "puissance_dix.h"
#include "separateur.h"

namespace lecture {
namespace {

// Below this scale the three tables cannot reach; the value is taken as zero.
constexpr std::int64_t kPlusPetiteEchelle = -5119;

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

// Out of line: the failure is the rare case.
[[noreturn, gnu::noinline]] void echouer(std::string_view texte) {
  throw EConvertError(texte);
}

}  // namespace

Extended lire_complet(std::string_view texte) {
  Nombre nombre;
  if (!analyser(texte, SeparateurDecimal, nombre)) echouer(texte);
  const Extended v = valeur_absolue(nombre);
  if (ext::is_infinite(v)) echouer(texte);
  return nombre.negatif ? ext::neg(v) : v;
}

}  // namespace lecture
