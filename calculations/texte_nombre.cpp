#include "texte_nombre.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "forme_decimale.h"
#include "separateur.h"

namespace {

constexpr int kPrecisionGenerale = 15;

std::optional<std::string> texte_non_fini(Extended x) {
  if (extended_format::is_nan(x)) return std::string("NAN");
  if (!extended_format::is_infinite(x)) return std::nullopt;
  return std::string(ext::is_negative(x) ? "-INF" : "INF");
}

// The text being laid out from a form's digits, in place, made a string
// once at the end. Digits are copied 18 bytes at a time whatever their
// number, from a padded copy, so that no copy has a variable length. The
// longest text of ours is a fixed text of 18 integer digits and 18 decimals.
class Tampon {
 public:
  explicit Tampon(const FormeDecimale& forme) {
    std::memcpy(chiffres_, forme.chiffres, sizeof forme.chiffres);
  }
  void ajouter(char c) { texte_[taille_++] = c; }
  // The form's digits debut to fin - 1 (counted from 0).
  void ajouter_chiffres(int debut, int fin) {
    std::memcpy(texte_ + taille_, chiffres_ + debut, kChiffres);
    taille_ += fin - debut;
  }
  void ajouter_zeros(int nombre) {
    if (nombre <= 0) return;
    std::memset(texte_ + taille_, '0', kChiffres);
    if (nombre > kChiffres) std::memset(texte_ + taille_ + kChiffres, '0', kChiffres);
    taille_ += nombre;
  }
  // An exponent: its digits without leading zeros.
  void ajouter_entier(int n) {
    char chiffres[12];
    int i = sizeof chiffres;
    do {
      chiffres[--i] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (i < static_cast<int>(sizeof chiffres)) ajouter(chiffres[i++]);
  }
  std::string texte() const { return std::string(texte_, static_cast<std::size_t>(taille_)); }

 private:
  static constexpr int kChiffres = 18;
  char chiffres_[2 * kChiffres] = {};
  char texte_[48 + 2 * kChiffres];
  int taille_ = 0;
};

// The general layout of a cut form, at precision p.
std::string disposition_generale(const FormeDecimale& forme, int p, char separateur) {
  if (forme.vide()) return "0";
  Tampon texte(forme);
  if (forme.negatif) texte.ajouter('-');
  const int k = forme.k;
  if (k > p || k < -3) {
    texte.ajouter(forme.chiffres[0]);
    if (forme.nombre > 1) {
      texte.ajouter(separateur);
      texte.ajouter_chiffres(1, forme.nombre);
    }
    texte.ajouter('E');
    if (k - 1 < 0) texte.ajouter('-');
    texte.ajouter_entier(std::abs(k - 1));
  } else if (k <= 0) {
    texte.ajouter('0');
    texte.ajouter(separateur);
    texte.ajouter_zeros(-k);
    texte.ajouter_chiffres(0, forme.nombre);
  } else {
    texte.ajouter_chiffres(0, std::min(k, forme.nombre));
    if (forme.nombre < k) {
      texte.ajouter_zeros(k - forme.nombre);
    } else if (forme.nombre > k) {
      texte.ajouter(separateur);
      texte.ajouter_chiffres(k, forme.nombre);
    }
  }
  return texte.texte();
}

}  // namespace

std::string TexteGeneral(Extended x) {
  if (auto texte = texte_non_fini(x)) return *texte;
  const char separateur = SeparateurDecimal;
  FormeDecimale forme = DixHuitChiffres(x);
  if (!forme.vide()) Couper(forme, kPrecisionGenerale);
  return disposition_generale(forme, kPrecisionGenerale, separateur);
}

std::string TexteFixe(Extended x, int precision, int decimales) {
  if (auto texte = texte_non_fini(x)) return *texte;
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
  if (forme.k > p) return disposition_generale(forme, p, separateur);

  Tampon texte(forme);
  if (forme.negatif) texte.ajouter('-');
  const int entiers = std::max(forme.k, 0);
  if (entiers == 0) {
    texte.ajouter('0');
  } else {
    texte.ajouter_chiffres(0, std::min(entiers, forme.nombre));
    texte.ajouter_zeros(entiers - forme.nombre);
  }
  if (d > 0) {
    texte.ajouter(separateur);
    const int zeros = std::min(std::max(-forme.k, 0), d);
    texte.ajouter_zeros(zeros);
    const int ecrits = zeros + std::max(forme.nombre - entiers, 0);
    if (forme.nombre > entiers) texte.ajouter_chiffres(entiers, forme.nombre);
    texte.ajouter_zeros(d - ecrits);
  }
  return texte.texte();
}
