#include "separateur.h"

#include <langinfo.h>
#include <locale.h>

char SeparateurDecimal = '.';

char SeparateurDepuisSymbole(const char* symbole) {
  if (symbole == nullptr || symbole[0] == '\0' || symbole[1] != '\0') return '.';
  return symbole[0];
}

void LireSeparateurDecimal() {
  // newlocale(..., "", ...) resolves the environment exactly as setlocale
  // would, without touching the locale of the process.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) {
    SeparateurDecimal = '.';
    return;
  }
  SeparateurDecimal = SeparateurDepuisSymbole(nl_langinfo_l(RADIXCHAR, locale));
  freelocale(locale);
}
