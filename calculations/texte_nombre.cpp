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

// The layouts are written once, for any writer: a first run with a
// Compteur measures the text, then a string of that length is written in
// place by an Ecrivain. Nothing is copied afterwards, and every digit is
// read as the byte it was stored as: a wider read of digits just written
// would wait for the stores to drain.
// The digits of a decimal exponent: the extended range keeps it below 5000.
int chiffres_exposant(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
}

class Compteur {
 public:
  void ajouter(char) { ++taille_; }
  void ajouter_chiffres(int debut, int fin) { taille_ += fin - debut; }
  void ajouter_zeros(int nombre) { taille_ += nombre > 0 ? nombre : 0; }
  void ajouter_entier(int n) { taille_ += chiffres_exposant(n); }
  std::size_t taille() const { return static_cast<std::size_t>(taille_); }

 private:
  int taille_ = 0;
};

class Ecrivain {
 public:
  Ecrivain(const FormeDecimale& forme, std::string& texte) : sortie_(texte.data()) {
    ChiffresDecimaux(forme, chiffres_);
    debut_ = chiffres_ + (18 - forme.nombre);
  }
  void ajouter(char c) { *sortie_++ = c; }
  // Through a local pointer: a char store may alias the members.
  void ajouter_chiffres(int debut, int fin) {
    char* p = sortie_;
    const char* c = debut_ + debut;
    const char* const dernier = debut_ + fin;
    while (c < dernier) *p++ = *c++;
    sortie_ = p;
  }
  void ajouter_zeros(int nombre) {
    char* p = sortie_;
    for (int i = 0; i < nombre; ++i) *p++ = '0';
    sortie_ = p;
  }
  // An exponent: its digits without leading zeros.
  void ajouter_entier(int n) {
    char* p = sortie_;
    switch (chiffres_exposant(n)) {
      case 4:
        *p++ = static_cast<char>('0' + n / 1000);
        n %= 1000;
        [[fallthrough]];
      case 3:
        *p++ = static_cast<char>('0' + n / 100);
        n %= 100;
        [[fallthrough]];
      case 2:
        *p++ = static_cast<char>('0' + n / 10);
        n %= 10;
        [[fallthrough]];
      default:
        *p++ = static_cast<char>('0' + n);
    }
    sortie_ = p;
  }

 private:
  char chiffres_[18];
  const char* debut_;
  char* sortie_;
};

// The general layout of a cut form, at precision p.
template <class Sortie>
void disposition_generale(const FormeDecimale& forme, int p, char separateur, Sortie& texte) {
  if (forme.vide()) {
    texte.ajouter('0');
    return;
  }
  if (forme.negatif) texte.ajouter('-');
  const int k = forme.k;
  if (k > p || k < -3) {
    texte.ajouter_chiffres(0, 1);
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
}

// The fixed layout of a cut form whose integer part has at most p digits,
// with d decimals.
template <class Sortie>
void disposition_fixe(const FormeDecimale& forme, int d, char separateur, Sortie& texte) {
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
}

// Measures, then writes in place.
template <class Disposition>
std::string ecrire(const FormeDecimale& forme, Disposition disposition) {
  Compteur compteur;
  disposition(compteur);
  std::string texte(compteur.taille(), '\0');
  Ecrivain ecrivain(forme, texte);
  disposition(ecrivain);
  return texte;
}

}  // namespace

std::string TexteGeneral(Extended x) {
  if (non_fini(x)) return texte_non_fini(x);
  const char separateur = SeparateurDecimal;
  FormeDecimale forme = DixHuitChiffres(x);
  if (!forme.vide()) Couper(forme, kPrecisionGenerale);
  return ecrire(forme, [&](auto& sortie) {
    disposition_generale(forme, kPrecisionGenerale, separateur, sortie);
  });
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
  if (forme.k > p) {
    return ecrire(forme, [&](auto& sortie) { disposition_generale(forme, p, separateur, sortie); });
  }
  return ecrire(forme, [&](auto& sortie) { disposition_fixe(forme, d, separateur, sortie); });
}
