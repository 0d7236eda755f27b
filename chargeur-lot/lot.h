// The batch driver's command language, one command per line:
//   separateur C    SeparateurDecimal becomes the character C (UTF-8); a
//                   digit, a sign, an exponent letter, a space, a control
//                   character or more than one character is refused
//   edit1 TEXT      the text of Edit1 becomes every byte after the first space
//   edit3 TEXT      the same for Edit3 ("edit1" or "edit3" alone: empty text)
//   calcul          a click on Calcul      } each answers one JSON line:
//   calcul_i        a click on Calcul_I    } erreur, then the eleven texts
// Empty lines and lines starting with "#" are ignored. A CR before the LF is
// part of the line.
//
//   edit1 4 / calcul ->
//   {"erreur":null,"Edit1":"4","Edit3":"","Umax":"9.8","Umin":"8.6",...}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formulaire.h"

class Lot {
 public:
  // Runs one line. Returns false when the line is not a command (then
  // Pourquoi() may say what is wrong with it); otherwise appends the answer
  // of a click, if any, to `reponse`.
  bool Executer(std::string_view ligne, std::string& reponse);

  // Why the last line was refused, when more can be said than that it is no
  // command: "un chiffre" for "separateur 5" (see RefusDeSeparateur).
  std::string_view Pourquoi() const { return pourquoi_; }

  const Formulaire& formulaire() const { return formulaire_; }

 private:
  void repondre(const std::optional<std::string>& erreur, std::string& reponse) const;

  Formulaire formulaire_;
  std::string_view pourquoi_;
};
