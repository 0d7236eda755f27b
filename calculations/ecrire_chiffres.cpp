#include "ecrire_chiffres.h"

#include <cstring>

namespace {

// Two decimal digits per entry, "00" to "99": the digits come out two at a
// time, from independent quotients, instead of one division by ten after
// the other.
constexpr auto kDeuxChiffres = [] {
  struct Table {
    char paire[100][2];
  } t{};
  for (int i = 0; i < 100; ++i) {
    t.paire[i][0] = static_cast<char>('0' + i / 10);
    t.paire[i][1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

void ecrire_deux_chiffres(char* sortie, std::uint32_t v) {
  std::memcpy(sortie, kDeuxChiffres.paire[v], 2);
}

// The eight digits of v < 10^8, most significant first, from two
// independent halves. (Building the eight bytes in a register by
// multiplications and storing them at once took as long, with more
// instructions.)
void ecrire_huit_chiffres(char* sortie, std::uint32_t v) {
  const std::uint32_t haut = v / 10000, bas = v % 10000;
  ecrire_deux_chiffres(sortie, haut / 100);
  ecrire_deux_chiffres(sortie + 2, haut % 100);
  ecrire_deux_chiffres(sortie + 4, bas / 100);
  ecrire_deux_chiffres(sortie + 6, bas % 100);
}

}  // namespace

char* EcrireChiffres(char* sortie, std::uint64_t v, int nombre) {
  constexpr std::uint64_t kCentMillions = 100000000;
  char* const fin = sortie + nombre;
  char* p = fin;
  for (; nombre > 8; nombre -= 8, p -= 8) {
    ecrire_huit_chiffres(p - 8, static_cast<std::uint32_t>(v % kCentMillions));
    v /= kCentMillions;
  }
  auto reste = static_cast<std::uint32_t>(v);
  for (; nombre >= 2; nombre -= 2, reste /= 100) {
    p -= 2;
    ecrire_deux_chiffres(p, reste % 100);
  }
  if (nombre == 1) p[-1] = static_cast<char>('0' + reste);
  return fin;
}
