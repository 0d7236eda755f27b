// The two click roads of the form: what each click shows and what survives
// an error.
#include "formulaire.h"

#include <gtest/gtest.h>

#include "erreurs.h"
#include "separateur.h"

namespace {

struct Clics : ::testing::TestWithParam<char> {
  void SetUp() override { SeparateurDecimal = GetParam(); }
  void TearDown() override { SeparateurDecimal = '.'; }
  // "1,5" with ',' and "1.5" with '.'.
  std::string nombre(std::string texte) const {
    for (char& c : texte)
      if (c == ',') c = GetParam();
    return texte;
  }
  Formulaire f;
};

TEST_P(Clics, StartStateShowsTheControlsOwnNames) {
  EXPECT_EQ(f.Edit1, "Nb ?");
  EXPECT_EQ(f.Edit3, "Pour_1_Accus");
  for (const std::string* p :
       {&f.Umax, &f.Umin, &f.Rmin, &f.Rmax, &f.Ic, &f.Rc, &f.P_Rc, &f.TypePNP, &f.Temps_Heure})
    EXPECT_FALSE(p->empty());
  EXPECT_EQ(f.Temps_Heure, "Temps_Heure");
  EXPECT_EQ(f.NbAccus, 0);
}

TEST_P(Clics, CalculRightAfterStartFailsOnNbAndEmptiesEdit3) {
  EXPECT_EQ(f.Cliquer(Bouton::Calcul),
            "'Nb ?' n'est pas une valeur en virgule flottante correcte.");
  EXPECT_EQ(f.Edit3, "");
  EXPECT_EQ(f.Edit1, "Nb ?");
  EXPECT_EQ(f.Umax, "Umax");
  EXPECT_EQ(f.NbAccus, 0);
}

TEST_P(Clics, CalculIRightAfterStartFailsOnItsOwnText) {
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I),
            "'Pour_1_Accus' n'est pas une valeur en virgule flottante correcte.");
  EXPECT_EQ(f.Edit3, "Pour_1_Accus");
  EXPECT_EQ(f.Ic, "Ic");
}

TEST_P(Clics, AfterCalculTheEmptiedCapacityFails) {
  f.Edit1 = "4";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul), std::nullopt);
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), "'' n'est pas une valeur en virgule flottante correcte.");
}

TEST_P(Clics, ZeroCapacityThenAValidOne) {
  f.Edit1 = "4";
  f.Cliquer(Bouton::Calcul);
  f.Edit3 = "1";
  ASSERT_EQ(f.Cliquer(Bouton::Calcul_I), std::nullopt);
  f.Edit3 = "0";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), "Division par zéro en virgule flottante.");
  EXPECT_EQ(f.P_Rc, nombre("1,68"));
  EXPECT_EQ(f.Rc, nombre("13,00"));
  EXPECT_EQ(f.Edit3, "0");
  f.Edit3 = nombre("1,2");
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), std::nullopt);
  EXPECT_EQ(f.TypePNP, "BD140");
  EXPECT_EQ(f.Rc, nombre("10,80"));
}

TEST_P(Clics, AnOverflowingCellCountIsStillRemembered) {
  f.Edit1 = "4";
  f.Cliquer(Bouton::Calcul);
  f.Edit1 = nombre("1,55E306");
  f.Edit3 = "1";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul), "Débordement en virgule flottante.");
  EXPECT_EQ(f.Umax, nombre("9,8"));
  EXPECT_EQ(f.Rmin, "550");
  EXPECT_EQ(f.Edit3, "");
  f.Edit3 = "1";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), std::nullopt);
  EXPECT_EQ(f.P_Rc, nombre("2,635E305"));
}

TEST_P(Clics, PRcUsesTheRememberedCountNotWhatEdit1Shows) {
  f.Edit1 = "4";
  f.Cliquer(Bouton::Calcul);
  f.Edit1 = "Nb ?";
  f.Edit3 = "1";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), std::nullopt);
  EXPECT_EQ(f.P_Rc, nombre("1,68"));
}

TEST_P(Clics, TheOtherSeparatorIsNotANumber) {
  f.Edit1 = GetParam() == ',' ? "0.5" : "0,5";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul),
            "'" + f.Edit1 + "' n'est pas une valeur en virgule flottante correcte.");
  f.Edit1 = nombre("0,5");
  EXPECT_EQ(f.Cliquer(Bouton::Calcul), std::nullopt);
  EXPECT_EQ(f.Umax, nombre("4,9"));
  EXPECT_EQ(f.NbAccus, 0.5);
}

TEST_P(Clics, TheSameClickTwiceGivesTheSameTexts) {
  f.Edit1 = "8";
  f.Cliquer(Bouton::Calcul);
  const Formulaire avant = f;
  f.Cliquer(Bouton::Calcul);
  EXPECT_EQ(f.Umax, avant.Umax);
  EXPECT_EQ(f.Rmax, avant.Rmax);
  EXPECT_EQ(f.Rmax, "1117");
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, Clics, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "virgule" : "point"; });

TEST(TexteAffiche, PeriodRule) {
  const struct {
    const char* message;
    const char* texte;
  } cas[] = {
      {"", ""},
      {"abc", "abc."},
      {"fin.", "fin."},
      {"virgule,", "virgule,"},
      {"tiret-", "tiret-"},
      {"(x)", "(x)"},
      {"oui!", "oui!"},
      {"'x'", "'x'"},
      {"espace ", "espace "},
      {"42", "42."},
      {"é", "é."},
      {"/", "/."},
  };
  for (auto c : cas) EXPECT_EQ(TexteAffiche(c.message), c.texte) << c.message;
}

}  // namespace
