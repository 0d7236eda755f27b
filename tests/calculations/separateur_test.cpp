// The decimal separator from the user's numeric locale.
#include "separateur.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <string>

namespace {

TEST(SeparateurDepuisSymbole, ExactlyOneByteElsePoint) {
  EXPECT_EQ(SeparateurDepuisSymbole(","), ',');
  EXPECT_EQ(SeparateurDepuisSymbole("."), '.');
  EXPECT_EQ(SeparateurDepuisSymbole(""), '.');
  EXPECT_EQ(SeparateurDepuisSymbole(nullptr), '.');
  EXPECT_EQ(SeparateurDepuisSymbole(",,"), '.');
  EXPECT_EQ(SeparateurDepuisSymbole("\xD9\xAB"), '.');  // U+066B, two bytes in UTF-8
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
  EXPECT_EQ(SeparateurDecimal, '.');
}

TEST(LireSeparateurDecimal, UnknownLocaleGivesPoint) {
  Environnement env(nullptr, "xx_NOWHERE.UTF-8", nullptr);
  SeparateurDecimal = ',';
  LireSeparateurDecimal();
  EXPECT_EQ(SeparateurDecimal, '.');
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
    EXPECT_EQ(SeparateurDecimal, ',');
  }
  {
    Environnement env("C", "fr_FR.UTF-8", nullptr);
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, '.');
  }
  {
    Environnement env(nullptr, nullptr, "fr_FR.UTF-8");
    LireSeparateurDecimal();
    EXPECT_EQ(SeparateurDecimal, ',');
  }
  // The process's own locale is left alone.
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  SeparateurDecimal = '.';
}

}  // namespace
