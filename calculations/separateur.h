// The decimal separator: one character, held as its UTF-8 bytes (the texts
// of both programs are UTF-8), read from the user's numeric locale.
//
// LireNombre, TexteGeneral and TexteFixe read SeparateurDecimal at each call,
// so a refresh takes effect from the next conversion on.
//
//   LC_NUMERIC=fr_FR.UTF-8         -> ","      LC_NUMERIC=C -> "."
//   ps_AF.UTF-8, ps_AF.ISIRI-3342  -> "٫" (U+066B, the Arabic decimal separator,
//                                     the byte 0xAE in ISIRI-3342)
//   a symbol of two characters, a byte that means nothing in the locale's
//   character set, a locale that cannot be loaded -> "."
#pragma once

#include <string>
#include <string_view>

extern std::string SeparateurDecimal;

// Sets SeparateurDecimal from the radix character of the numeric locale that
// LC_ALL, LC_NUMERIC and LANG name (in that order of precedence). Leaves the
// process's own locale alone.
void LireSeparateurDecimal();

// The rule applied to the locale's decimal symbol, given in the locale's
// character set `jeu` (its nl_langinfo(CODESET)): a symbol that is exactly
// one character, and one that RefusDeSeparateur accepts, is that character in
// UTF-8; anything else gives ".".
std::string SeparateurDepuisSymbole(const char* symbole, const char* jeu);

// Why `caractere` (UTF-8) cannot separate the decimals, or nullptr when it
// can. A number must stay readable as one number: a digit, a sign, an
// exponent letter or a space would be read as part of it (with "5", 9.8 would
// read back as 958), and a control character cannot be seen.
//   "5" -> "un chiffre"        "+", "-" -> "un signe"   "E", "e" -> "une lettre d'exposant"
//   " " -> "une espace"        "\t", "\x7f" -> "un caractère de contrôle"
//   "", ",," -> "pas un seul caractère"   "\xae" -> "pas un caractère UTF-8"
const char* RefusDeSeparateur(std::string_view caractere);
