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
  explicit Erreur(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message. what() stops at the first NUL byte, and an entry text
  // quoted in a message may hold some.
  const std::string& message() const { return message_; }

 private:
  std::string message_;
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
