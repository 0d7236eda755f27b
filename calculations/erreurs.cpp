/*
 * Builds each error's French message without its final period, which only TexteAffiche adds, on a
 * copy, when the text is to be shown.
 */
#include "erreurs.h"

namespace {

std::string message_conversion(std::string_view texte) {
  std::string message;
  // The fixed words and both quotes take 53 bytes, so 60 spares a second allocation.
  message.reserve(texte.size() + 60);
  message.append(1, '\'').append(texte).append(
      "' n'est pas une valeur en virgule flottante correcte");
  return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view texte) : Erreur(message_conversion(texte)) {}

EZeroDivide::EZeroDivide() : Erreur("Division par zéro en virgule flottante") {}

EOverflow::EOverflow() : Erreur("Débordement en virgule flottante") {}

EInvalidOp::EInvalidOp() : Erreur("Opération en virgule flottante incorrecte") {}

EUnderflow::EUnderflow() : Erreur("Débordement inférieur flottant") {}

std::string TexteAffiche(std::string_view message) {
  std::string texte(message);
  // Without the cast, a signed char would make UTF-8 bytes negative and lose their period; a final
  // "." or ")" gets none.
  if (!texte.empty() && static_cast<unsigned char>(texte.back()) > '.') texte += '.';
  return texte;
}
