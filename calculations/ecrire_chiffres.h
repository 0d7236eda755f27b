// The decimal digits of a whole number written into a text, as the number
// texts lay them out.
//
//   EcrireChiffres(p, 42, 4)   -> "0042", returns p + 4
//   EcrireChiffres(p, 7, 1)    -> "7", returns p + 1
#pragma once

#include <cstdint>

// The nombre digits of v < 10^nombre (0 <= nombre <= 18), most significant
// first, leading zeros included, from sortie on; returns the end. Two digits
// at a time, groups of eight on their own.
char* EcrireChiffres(char* sortie, std::uint64_t v, int nombre);
