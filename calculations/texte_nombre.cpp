#include "texte_nombre.h"

#include <algorithm>
#include <cstdlib>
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

void ajouter_chiffres(std::string& texte, const FormeDecimale& forme, int debut, int fin) {
  texte.append(forme.chiffres + debut, forme.chiffres + fin);
}

// The general layout of a cut form, at precision p.
std::string disposition_generale(const FormeDecimale& forme, int p, char separateur) {
  if (forme.vide()) return "0";
  std::string texte;
  if (forme.negatif) texte += '-';
  const int k = forme.k;
  if (k > p || k < -3) {
    texte += forme.chiffres[0];
    if (forme.nombre > 1) {
      texte += separateur;
      ajouter_chiffres(texte, forme, 1, forme.nombre);
    }
    texte += 'E';
    if (k - 1 < 0) texte += '-';
    texte += std::to_string(std::abs(k - 1));
  } else if (k <= 0) {
    texte += '0';
    texte += separateur;
    texte.append(-k, '0');
    ajouter_chiffres(texte, forme, 0, forme.nombre);
  } else {
    ajouter_chiffres(texte, forme, 0, std::min(k, forme.nombre));
    if (forme.nombre < k) {
      texte.append(k - forme.nombre, '0');
    } else if (forme.nombre > k) {
      texte += separateur;
      ajouter_chiffres(texte, forme, k, forme.nombre);
    }
  }
  return texte;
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

  std::string texte;
  if (forme.negatif) texte += '-';
  const int entiers = std::max(forme.k, 0);
  if (entiers == 0) {
    texte += '0';
  } else {
    ajouter_chiffres(texte, forme, 0, std::min(entiers, forme.nombre));
    if (forme.nombre < entiers) texte.append(entiers - forme.nombre, '0');
  }
  if (d > 0) {
    texte += separateur;
    const int zeros = std::min(std::max(-forme.k, 0), d);
    texte.append(zeros, '0');
    const int ecrits = zeros + std::max(forme.nombre - entiers, 0);
    if (forme.nombre > entiers) ajouter_chiffres(texte, forme, entiers, forme.nombre);
    texte.append(std::max(d - ecrits, 0), '0');
  }
  return texte;
}
