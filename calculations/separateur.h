// The decimal separator: one byte, read from the user's numeric locale.
//
// LireNombre, TexteGeneral and TexteFixe read SeparateurDecimal at each call,
// so a refresh takes effect from the next conversion on.
//
//   LC_NUMERIC=fr_FR.UTF-8  -> ','      LC_NUMERIC=C -> '.'
//   a two-byte radix, or a locale that cannot be loaded -> '.'
#pragma once

#include <string_view>

extern char SeparateurDecimal;

// Sets SeparateurDecimal from the radix character of the numeric locale that
// LC_ALL, LC_NUMERIC and LANG name (in that order of precedence). Leaves the
// process's own locale alone.
void LireSeparateurDecimal();

// The rule applied to the locale's decimal symbol: exactly one byte is the
// separator; an empty, longer or missing symbol gives '.'.
char SeparateurDepuisSymbole(const char* symbole);
