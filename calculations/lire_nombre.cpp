#include "lire_nombre.h"

#include <cstdint>
#include <optional>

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

// What the text says: its digits, before and after the separator, and the
// decimal scale q, so that the number is -/+ digits x 10^q.
struct Nombre {
  bool negatif = false;
  std::string_view entiers;
  std::string_view fraction;
  std::int64_t q = 0;
};

class Lecteur {
 public:
  explicit Lecteur(std::string_view texte) : texte_(texte) {}

  bool fini() const { return pos_ == texte_.size(); }
  bool prendre(char c) {
    if (fini() || texte_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool chiffre_suit() const { return !fini() && texte_[pos_] >= '0' && texte_[pos_] <= '9'; }
  int prendre_chiffre() { return texte_[pos_++] - '0'; }
  std::string_view prendre_chiffres() {
    const std::size_t debut = pos_;
    while (chiffre_suit()) ++pos_;
    return texte_.substr(debut, pos_ - debut);
  }
  void sauter_espaces() {
    while (prendre(' ')) {
    }
  }

 private:
  std::string_view texte_;
  std::size_t pos_ = 0;
};

int lire_exposant(Lecteur& lecteur) {
  int e = 0;
  while (e < kExposantArret && lecteur.chiffre_suit()) e = e * 10 + lecteur.prendre_chiffre();
  return e;
}

// spaces* [+|-] digits* [sep digits*] [(E|e) [+|-] digits*] spaces*, with a
// digit or the separator before the exponent; nothing when the text is not so.
std::optional<Nombre> analyser(std::string_view texte, char separateur) {
  Lecteur lecteur(texte);
  Nombre nombre;
  lecteur.sauter_espaces();
  nombre.negatif = lecteur.prendre('-');
  if (!nombre.negatif) lecteur.prendre('+');
  nombre.entiers = lecteur.prendre_chiffres();
  const bool separateur_lu = lecteur.prendre(separateur);
  if (separateur_lu) nombre.fraction = lecteur.prendre_chiffres();
  if (nombre.entiers.empty() && !separateur_lu) return std::nullopt;
  nombre.q = -static_cast<std::int64_t>(nombre.fraction.size());
  if (lecteur.prendre('E') || lecteur.prendre('e')) {
    const bool exposant_negatif = lecteur.prendre('-');
    if (!exposant_negatif) lecteur.prendre('+');
    const int e = lire_exposant(lecteur);
    nombre.q += exposant_negatif ? -e : e;
  }
  lecteur.sauter_espaces();
  if (!lecteur.fini()) return std::nullopt;
  return nombre;
}

// The digits as one whole number, when it stays below 2^64.
std::optional<std::uint64_t> entier_exact(const Nombre& nombre) {
  // Nineteen digits always stay below 2^64: no check needed.
  const bool court = nombre.entiers.size() + nombre.fraction.size() <= 19;
  std::uint64_t n = 0;
  for (std::string_view chiffres : {nombre.entiers, nombre.fraction}) {
    for (char c : chiffres) {
      if (court) {
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
      } else if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, c - '0', &n)) {
        return std::nullopt;
      }
    }
  }
  return n;
}

// a x 10 + d for each digit, each operation rounded to extended: exact while
// the digits so far stay below 2^64, then rounded as they come.
Extended accumuler(const Nombre& nombre) {
  const Extended dix = ext::from_integer(10);
  Extended a = ext::from_integer(0);
  for (std::string_view chiffres : {nombre.entiers, nombre.fraction})
    for (char c : chiffres) a = ext::add(ext::mul(a, dix), ext::from_integer(c - '0'));
  return a;
}

// |value| of the number; an infinity when the digits or the value overflow.
Extended valeur_absolue(const Nombre& nombre) {
  const std::optional<std::uint64_t> n = entier_exact(nombre);
  if (n && nombre.q >= -kEchelleExacte && nombre.q <= kEchelleExacte) {
    return ext::scale_exact(*n, static_cast<int>(nombre.q));
  }
  const Extended a = accumuler(nombre);
  if (ext::is_infinite(a)) return a;
  if (nombre.q < kPlusPetiteEchelle) return ext::from_integer(0);
  return PuissanceDix(a, static_cast<int>(nombre.q));
}

}  // namespace

Extended LireNombre(std::string_view texte) {
  // The working state whatever the caller's; the caller's is restored, with
  // no flag pending, however LireNombre ends (a text that fails included).
  ext::ScopedWorkingState etat;
  const std::optional<Nombre> nombre = analyser(texte, SeparateurDecimal);
  if (!nombre) throw EConvertError(texte);
  const Extended v = valeur_absolue(*nombre);
  if (ext::is_infinite(v)) throw EConvertError(texte);
  return nombre->negatif ? ext::neg(v) : v;
}
