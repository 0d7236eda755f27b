#include "json.h"

#include <cstdint>

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the byte
// there starts none (overlong forms, surrogates and values above U+10FFFF
// are not valid).
std::size_t longueur_utf8(std::string_view s, std::size_t i) {
  const auto octet = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
  const unsigned char b0 = octet(i);
  std::size_t n;
  std::uint32_t min, code;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, min = 0x80, code = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, min = 0x800, code = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, code = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t j = 1; j < n; ++j) {
    if ((octet(i + j) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (octet(i + j) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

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
    } else if (const std::size_t n = longueur_utf8(octets, i); n > 0) {
      sortie.append(octets.substr(i, n));
      i += n;
    } else {
      ajouter_u00(sortie, b);
      ++i;
    }
  }
  sortie += '"';
}
