/*
 * Walks a byte string one unit at a time, a valid UTF-8 character or a single stray byte, and
 * escapes what should not reach the output raw. LongueurUtf8 decides where a unit ends, then
 * EstControle judges that whole unit. Both read a first byte unchecked, so the position must lie
 * inside the text and the character must not be empty.
 */
#include "texte_visible.h"

#include <cstdint>

namespace {

void ajouter_hex(std::string& sortie, std::string_view octets) {
  static const char hex[] = "0123456789abcdef";
  for (const char c : octets) {
    const auto b = static_cast<unsigned char>(c);
    sortie += "\\x";
    sortie += hex[b >> 4];
    sortie += hex[b & 0xF];
  }
}

}  // namespace

std::size_t LongueurUtf8(std::string_view s, std::size_t i) {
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
  // Must come before the loop, which would otherwise read past the end of a truncated character.
  if (i + n > s.size()) return 0;
  for (std::size_t j = 1; j < n; ++j) {
    if ((octet(i + j) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (octet(i + j) & 0x3F);
  }
  // C0 80 decodes to 0, below min 0x80, so it is refused as overlong; ED A0 80 decodes to 0xD800,
  // a surrogate.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

bool EstControle(std::string_view caractere) {
  const auto b0 = static_cast<unsigned char>(caractere[0]);
  if (caractere.size() == 1) return b0 < 0x20 || b0 == 0x7F;
  // U+0080 to U+009F: C2 80 to C2 9F.
  return caractere.size() == 2 && b0 == 0xC2 && static_cast<unsigned char>(caractere[1]) < 0xA0;
}

std::size_t LongueurUnite(std::string_view s, std::size_t i) {
  const std::size_t n = LongueurUtf8(s, i);
  return n > 0 ? n : 1;
}

std::string TexteVisible(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size());
  for (std::size_t i = 0; i < octets.size();) {
    const std::size_t n = LongueurUtf8(octets, i);
    const std::string_view unite = octets.substr(i, n > 0 ? n : 1);
    i += unite.size();
    // A stray byte is 0x80 or more, so it matches no case below and comes out in hex.
    if (n == 0 || EstControle(unite)) {
      switch (unite[0]) {
        case '\t':
          sortie += "\\t";
          break;
        case '\n':
          sortie += "\\n";
          break;
        case '\r':
          sortie += "\\r";
          break;
        default:
          ajouter_hex(sortie, unite);
      }
    } else if (unite == "\\") {
      sortie += "\\\\";
    } else {
      sortie += unite;
    }
  }
  return sortie;
}
