#include "erreurs.h"

EConvertError::EConvertError(std::string_view texte)
    : Erreur("'" + std::string(texte) + "' n'est pas une valeur en virgule flottante correcte") {}

EZeroDivide::EZeroDivide() : Erreur("Division par zéro en virgule flottante") {}

EOverflow::EOverflow() : Erreur("Débordement en virgule flottante") {}

EInvalidOp::EInvalidOp() : Erreur("Opération en virgule flottante incorrecte") {}

EUnderflow::EUnderflow() : Erreur("Débordement inférieur flottant") {}

std::string TexteAffiche(std::string_view message) {
  std::string texte(message);
  if (!texte.empty() && static_cast<unsigned char>(texte.back()) > '.') texte += '.';
  return texte;
}
