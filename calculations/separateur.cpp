#include "separateur.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "texte_visible.h"

std::string SeparateurDecimal = ".";

namespace {

// `symbole` from the character set `jeu` into UTF-8; empty when it cannot be
// converted (a byte that means nothing there, a set iconv does not know).
std::string en_utf8(const char* symbole, const char* jeu) {
  const std::size_t taille = std::strlen(symbole);
  iconv_t conversion = iconv_open("UTF-8", jeu);
  if (conversion == reinterpret_cast<iconv_t>(-1)) {
    // ASCII means the same in every set a locale can have.
    for (std::size_t i = 0; i < taille; ++i)
      if (static_cast<unsigned char>(symbole[i]) >= 0x80) return {};
    return symbole;
  }
  std::string utf8(4 * taille + 4, '\0');
  char* entree = const_cast<char*>(symbole);
  std::size_t reste_entree = taille;
  char* sortie = utf8.data();
  std::size_t reste_sortie = utf8.size();
  const bool converti =
      iconv(conversion, &entree, &reste_entree, &sortie, &reste_sortie) !=
          static_cast<size_t>(-1) &&
      iconv(conversion, nullptr, nullptr, &sortie, &reste_sortie) != static_cast<size_t>(-1);
  iconv_close(conversion);
  if (!converti) return {};
  utf8.resize(utf8.size() - reste_sortie);
  return utf8;
}

}  // namespace

const char* RefusDeSeparateur(std::string_view c) {
  if (c.empty()) return "pas un seul caractère";
  const std::size_t n = LongueurUtf8(c, 0);
  if (n == 0) return "pas un caractère UTF-8";
  if (n != c.size()) return "pas un seul caractère";
  if (c[0] >= '0' && c[0] <= '9') return "un chiffre";
  if (c == "+" || c == "-") return "un signe";
  if (c == "E" || c == "e") return "une lettre d'exposant";
  if (c == " ") return "une espace";
  if (EstControle(c)) return "un caractère de contrôle";
  return nullptr;
}

std::string SeparateurDepuisSymbole(const char* symbole, const char* jeu) {
  if (symbole == nullptr || jeu == nullptr) return ".";
  std::string caractere = en_utf8(symbole, jeu);
  if (RefusDeSeparateur(caractere) != nullptr) return ".";
  return caractere;
}

namespace {

// The numeric locale's name as setlocale(LC_NUMERIC, "") would find it.
const char* nom_de_la_locale_numerique() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* nom = std::getenv(variable);
    if (nom != nullptr && nom[0] != '\0') return nom;
  }
  return "C";
}

}  // namespace

void LireSeparateurDecimal() {
  // The symbol is bytes of the numeric locale's own character set, so that
  // locale gives both the symbol and its set (LC_CTYPE). newlocale leaves
  // the locale of the process alone.
  locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, nom_de_la_locale_numerique(),
                              static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) {
    SeparateurDecimal.assign(1, '.');
    return;
  }
  std::string lu =
      SeparateurDepuisSymbole(nl_langinfo_l(RADIXCHAR, locale), nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  SeparateurDecimal.swap(lu);
}
