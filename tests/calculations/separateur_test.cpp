// The decimal separator from the user's numeric locale.
#include "separateur.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The locale's symbol is bytes of its own character set: one character of
// it, converted to UTF-8, is the separator; anything else is the point.
TEST(SeparateurDepuisSymbole, OneCharacterOfTheLocalesSetElsePoint) {
  const struct {
    const char* symbole;
    const char* jeu;
    const char* separateur;
  } cas[] = {
      {",", "UTF-8", ","},
      {".", "ANSI_X3.4-1968", "."},
      {"\xD9\xAB", "UTF-8", "\xD9\xAB"},   // U+066B, the Arabic decimal separator
      {"\xAE", "ISIRI-3342", "\xD9\xAB"},  // the same in the Persian 8-bit set
      {"\xB7", "ISO-8859-1", "\xC2\xB7"},  // the middle dot
      {"\xAE", "ANSI_X3.4-1968", "."},     // a byte ASCII has no character for
      {"\xAE", "UTF-8", "."},              // no UTF-8 character alone
      {",", "NO-SUCH-SET", ","},           // ASCII without iconv
      {"\xAE", "NO-SUCH-SET", "."},
      {"", "UTF-8", "."},
      {",,", "UTF-8", "."},
      {"\xD9\xAB\xD9\xAB", "UTF-8", "."},
      {"5", "UTF-8", "."},  // a separator that would be read as part of the number
      {" ", "UTF-8", "."},
      {"\t", "UTF-8", "."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.symbole) + " in " + c.jeu);
    EXPECT_EQ(SeparateurDepuisSymbole(c.symbole, c.jeu), c.separateur);
  }
  EXPECT_EQ(SeparateurDepuisSymbole(nullptr, "UTF-8"), ".");
}

TEST(RefusDeSeparateur, WhatWouldBeReadAsPartOfTheNumber) {
  const struct {
    const char* caractere;
    const char* refus;  // nullptr: accepted
  } cas[] = {
      {",", nullptr},
      {".", nullptr},
      {"\xD9\xAB", nullptr},
      {"/", nullptr},
      {"0", "un chiffre"},
      {"5", "un chiffre"},
      {"9", "un chiffre"},
      {"+", "un signe"},
      {"-", "un signe"},
      {"E", "une lettre d'exposant"},
      {"e", "une lettre d'exposant"},
      {" ", "une espace"},
      {"\t", "un caractère de contrôle"},
      {"\r", "un caractère de contrôle"},
      {"\x7F", "un caractère de contrôle"},
      {"\xC2\x9B", "un caractère de contrôle"},  // U+009B, the 8-bit CSI
      {"", "pas un seul caractère"},
      {",,", "pas un seul caractère"},
      {"\xAE", "pas un caractère UTF-8"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.caractere);
    const char* refus = RefusDeSeparateur(c.caractere);
    EXPECT_EQ(refus == nullptr ? std::string("accepté") : std::string(refus),
              c.refus == nullptr ? std::string("accepté") : std::string(c.refus));
  }
  EXPECT_STREQ(RefusDeSeparateur(std::string_view("\0", 1)), "un caractère de contrôle");
}

// Sets the environment for one reading and puts it back.
class Environnement {
 public:
  Environnement(const char* lc_all, const char* lc_numeric, const char* lang) {
    garder("LC_ALL", lc_all);
    garder("LC_NUMERIC", lc_numeric);
    garder("LANG", lang);
  }
  ~Environnement() {
    for (auto& [nom, valeur, avait] : anciens_)
      if (avait)
        setenv(nom.c_str(), valeur.c_str(), 1);
      else
        unsetenv(nom.c_str());
  }

 private:
  void garder(const char* nom, const char* valeur) {
    const char* ancien = getenv(nom);
    anciens_.push_back({nom, ancien ? ancien : "", ancien != nullptr});
    if (valeur)
      setenv(nom, valeur, 1);
    else
      unsetenv(nom);
  }
  struct Ancien {
    std::string nom, valeur;
    bool avait;
  };
  std::vector<Ancien> anciens_;
};

bool locale_disponible(const char* nom) {
  locale_t l = newlocale(LC_NUMERIC_MASK, nom, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

TEST(LireSeparateurDecimal, CLocaleGivesPoint) {
  Environnement env("C", nullptr, nullptr);
  SeparateurDecimal = ',';
  LireSeparateurDecimal();
  EXPECT_EQ(SeparateurDecimal, ".");
}

TEST(LireSeparateurDecimal, UnknownLocaleGivesPoint) {
  Environnement env(nullptr, "xx_NOWHERE.UTF-8", nullptr);
  SeparateurDecimal = ',';
  LireSeparateurDecimal();
  EXPECT_EQ(SeparateurDecimal, ".");
}

#if defined(__SANITIZE_ADDRESS__)
#define SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOUS_ASAN 1
#endif
#endif
#ifdef SOUS_ASAN
#include <sanitizer/lsan_interface.h>
#endif

// The French locale the tests make themselves (make-test-locales), found
// through LOCPATH. glibc keeps the search list it builds from LOCPATH and never
// frees it, so LeakSanitizer is told to look away while it is in use.
class LocalesDeTest {
 public:
  LocalesDeTest() {
#ifdef SOUS_ASAN
    __lsan_disable();
#endif
    setenv("LOCPATH", TEST_LOCALES, 1);
  }
  ~LocalesDeTest() {
    unsetenv("LOCPATH");
#ifdef SOUS_ASAN
    __lsan_enable();
#endif
  }
};

TEST(LireSeparateurDecimal, FrenchLocaleGivesCommaAndLcAllWins) {
  LocalesDeTest locales;
  ASSERT_TRUE(locale_disponible("fr_FR.UTF-8")) << "the test locales are made by make-test-locales";
  {
    Environnement env(nullptr, "fr_FR.UTF-8", "C");
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, ",");
  }
  {
    Environnement env("C", "fr_FR.UTF-8", nullptr);
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, ".");
  }
  {
    Environnement env(nullptr, nullptr, "fr_FR.UTF-8");
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, ",");
  }
  // The process's own locale is left alone.
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  SeparateurDecimal = '.';
}

// An 8-bit locale's separator is the character its byte stands for: 0xAE
// in ISIRI-3342 is U+066B, which numbers are then read and written with.
TEST(LireSeparateurDecimal, EightBitLocaleGivesTheCharacterItsByteStandsFor) {
  LocalesDeTest locales;
  ASSERT_TRUE(locale_disponible("ps_AF.ISIRI-3342"))
      << "the test locales are made by make-test-locales";
  {
    Environnement env(nullptr, "ps_AF.ISIRI-3342", "C.UTF-8");
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, "\xD9\xAB");
  }
  {
    Environnement env(nullptr, nullptr, "ps_AF.ISIRI-3342");
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, "\xD9\xAB");
  }
  SeparateurDecimal = '.';
}

}  // namespace
