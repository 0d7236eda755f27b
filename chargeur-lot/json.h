// A JSON string literal of a byte string: valid UTF-8 passes through, quotes,
// backslashes and control characters are escaped, and every byte that is not
// part of a valid UTF-8 sequence becomes \u00XX of that byte.
//
//   Nb ?        -> "Nb ?"
//   z\xE9ro     -> "z\u00e9ro"    (a lone Latin-1 byte)
//   zéro (UTF-8) -> "zéro"
//   a"b\c       -> "a\"b\\c"
#pragma once

#include <string>
#include <string_view>

void AjouterChaineJson(std::string& sortie, std::string_view octets);
