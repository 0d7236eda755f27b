#include "lire_nombre.h"

#include <cstdint>

#include "erreurs.h"
#include "puissance_dix.h"
#include "separateur.h"

namespace {

// Below this scale the three tables cannot reach; the value is taken as zero.
constexpr std::int64_t kPlusPetiteEchelle = -5119;
// The exponent stops being read once it reaches this.
constexpr int kExposantArret = 500;

class Lecteur {
 public:
  explicit Lecteur(std::string_view texte) : texte_(texte) {}

  bool fini() const { return pos_ == texte_.size(); }
  char courant() const { return texte_[pos_]; }
  bool prendre(char c) {
    if (fini() || courant() != c) return false;
    ++pos_;
    return true;
  }
  bool chiffre_suit() const { return !fini() && courant() >= '0' && courant() <= '9'; }
  int prendre_chiffre() { return texte_[pos_++] - '0'; }
  void sauter_espaces() {
    while (prendre(' ')) {
    }
  }

 private:
  std::string_view texte_;
  std::size_t pos_ = 0;
};

// Accumulates the digits that follow into a (a x 10 + d, each rounded);
// returns how many there were.
std::int64_t lire_chiffres(Lecteur& lecteur, Extended& a) {
  const Extended dix = ext::from_integer(10);
  std::int64_t nombre = 0;
  while (lecteur.chiffre_suit()) {
    a = ext::add(ext::mul(a, dix), ext::from_integer(lecteur.prendre_chiffre()));
    ++nombre;
  }
  return nombre;
}

int lire_exposant(Lecteur& lecteur) {
  int e = 0;
  while (e < kExposantArret && lecteur.chiffre_suit()) e = e * 10 + lecteur.prendre_chiffre();
  return e;
}

}  // namespace

Extended LireNombre(std::string_view texte) {
  const char separateur = SeparateurDecimal;
  ext::ScopedWorkingState etat;
  Lecteur lecteur(texte);

  lecteur.sauter_espaces();
  const bool negatif = lecteur.prendre('-');
  if (!negatif) lecteur.prendre('+');

  Extended a = ext::from_integer(0);
  const std::int64_t chiffres_entiers = lire_chiffres(lecteur, a);
  std::int64_t q = 0;
  bool separateur_lu = false;
  if (lecteur.prendre(separateur)) {
    separateur_lu = true;
    q = -lire_chiffres(lecteur, a);
  }
  if (chiffres_entiers == 0 && !separateur_lu) throw EConvertError(texte);

  if (lecteur.prendre('E') || lecteur.prendre('e')) {
    const bool exposant_negatif = lecteur.prendre('-');
    if (!exposant_negatif) lecteur.prendre('+');
    const int e = lire_exposant(lecteur);
    q = exposant_negatif ? q - e : q + e;
  }
  lecteur.sauter_espaces();
  if (!lecteur.fini()) throw EConvertError(texte);
  if (ext::is_infinite(a)) throw EConvertError(texte);

  Extended v = q < kPlusPetiteEchelle ? ext::from_integer(0)
                                      : PuissanceDix(a, static_cast<int>(q));
  if (negatif) v = ext::neg(v);
  if (ext::is_infinite(v)) throw EConvertError(texte);
  return v;
}
