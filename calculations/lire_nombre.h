// Entry text to extended value.
//
// LireNombre reads the whole text of an entry, left to right, with the
// current SeparateurDecimal as the only decimal mark:
//   spaces* [+|-] digits* [sep digits*] [(E|e) [+|-] digits*] spaces*
// with at least one digit or the separator before the exponent. Only the
// space (32) is skipped. Every digit counts; the exponent stops being read at
// the digit that brings it to 500 or more, and what is left then fails.
// The result is PuissanceDix(digits as a whole number, scale), negated after
// "-"; it is never an infinity or a NaN. A text that is not a number, or whose
// digits or value leave the extended range, throws EConvertError quoting the
// text unchanged.
//
// With SeparateurDecimal ',':
//   "4"      -> 4            " 4 "  -> 4           "4,5"   -> 4.5
//   ",5"     -> 0.5          "5,"   -> 5           ","     -> 0
//   "1E"     -> 1            "-0"   -> negative zero
//   "1e5000" -> EConvertError (the last "0" is left)
//   "1E4933" -> EConvertError (overflow)
//   "4.5", "", "Nb ?", "1 000", "- 4", "\t4" -> EConvertError
//
// It runs at 64-bit precision, rounding to nearest, with every exception
// masked, and gives the caller's floating-point state back with no flag
// pending, whether it returns or throws. Time is linear in the length of the
// text.
#pragma once

#include <string_view>

#include "extended.h"

Extended LireNombre(std::string_view texte);
