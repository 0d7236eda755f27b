// The error kinds of the calculations, each with its French message.
//
// Errors travel as exceptions from the arithmetic and from number entry up to
// the edge of a click, where TexteAffiche() turns them into the text of the
// error box:
//   EConvertError("Nb ?")  -> "'Nb ?' n'est pas une valeur en virgule flottante correcte."
//   EZeroDivide()          -> "Division par zéro en virgule flottante."
//   EOverflow()            -> "Débordement en virgule flottante."
// Messages are UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class Erreur : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not a number; the message quotes the text unchanged.
class EConvertError : public Erreur {
 public:
  explicit EConvertError(std::string_view texte);
};

class EZeroDivide : public Erreur {
 public:
  EZeroDivide();
};

class EOverflow : public Erreur {
 public:
  EOverflow();
};

class EInvalidOp : public Erreur {
 public:
  EInvalidOp();
};

class EUnderflow : public Erreur {
 public:
  EUnderflow();
};

// The error box's text: the message, with a period appended when it is not
// empty and its last byte sorts after "." (a UTF-8 character ending the text
// always does, since its bytes are all above 0x7F).
std::string TexteAffiche(std::string_view message);
