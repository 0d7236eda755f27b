// Number to text: the general format and the fixed format of the panels.
//
// Both work on the exact extended value: first 18 significant decimal digits
// (the value scaled by PuissanceDix and rounded to an integer), then those
// digits cut to what is shown, carrying when the first dropped digit is 5 or
// more, then laid out with SeparateurDecimal. They write only 0-9, "-", the
// separator and "E"; never a plus sign, never digit grouping.
//
// TexteGeneral: 15 significant digits, trailing zeros dropped, scientific
// notation from 10^15 up and below 10^-4. With ',':
//   9.8 -> "9,8"     1/3 -> "0,333333333333333"   0.0001 -> "0,0001"
//   0.00001 -> "1E-5"   10^15 -> "1E15"   -0.5 -> "-0,5"   -0.0 -> "0"
//
// TexteFixe(x, precision, decimals): at most `precision` significant digits
// (clamped to 2..18) and exactly `decimals` places (clamped to 0..18), the places beyond
// the precision filled with zeros; scientific notation, by the general
// layout at that precision, once the integer part has more digits than the
// precision. With ',':
//   (18.5714..., 3, 2) -> "18,60"   (12345, 4, 0) -> "1,235E4"
//   (0.5, 4, 0) -> "1"   (-0.4, 4, 0) -> "0"   (999.5, 3, 2) -> "1E3"
//
// An infinity shows as "INF" or "-INF", a NaN as "NAN". Neither fails.
//
// Both return an InlineText, the text in a buffer of its own: no text
// allocates, and a caller keeping it in a std::string assigns it there.
#pragma once

#include "extended.h"
#include "inline_text.h"

InlineText TexteGeneral(Extended x);
InlineText TexteFixe(Extended x, int precision, int decimales);
