/*
 * Appends a byte string to sortie as a quoted JSON literal in one pass, keeping what sortie
 * already holds.
 */
#include "json.h"

#include "texte_visible.h"

namespace {

void ajouter_u00(std::string& sortie, unsigned char octet) {
  static const char hex[] = "0123456789abcdef";
  sortie += "\\u00";
  sortie += hex[octet >> 4];
  sortie += hex[octet & 0xF];
}

}  // namespace

void AjouterChaineJson(std::string& sortie, std::string_view octets) {
  sortie += '"';
  for (std::size_t i = 0; i < octets.size();) {
    const unsigned char b = static_cast<unsigned char>(octets[i]);
    if (b == '"' || b == '\\') {
      sortie += '\\';
      sortie += static_cast<char>(b);
      ++i;
    } else if (b < 0x20) {
      ajouter_u00(sortie, b);
      ++i;
    } else if (const std::size_t n = LongueurUtf8(octets, i); n > 0) {
      sortie.append(octets.substr(i, n));
      i += n;
    } else {
      ajouter_u00(sortie, b);
      ++i;
    }
  }
  sortie += '"';
}
