// The two click roads of the form: what each click shows and what survives
// an error.
#include "formulaire.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "erreurs.h"
#include "separateur.h"

namespace {

// Drives a form through its clicks, once per decimal separator, and checks the texts, the
// remembered NbAccus and the answer of Cliquer: nullopt on success, otherwise the error text. A
// test types by assigning Edit1 or Edit3. Calcul reads Edit1 and empties Edit3; Calcul_I reads
// Edit3 and uses the count Calcul stored, so the order of clicks matters. The separator is a
// global, put back to '.' after each test.
struct Clics : ::testing::TestWithParam<char> {
  void SetUp() override { SeparateurDecimal = GetParam(); }
  void TearDown() override { SeparateurDecimal = '.'; }
  // "1,5" with ',' and "1.5" with '.'.
  std::string nombre(std::string texte) const {
    // Expected texts are written once with ',' and converted here: "13,00" becomes "13.00" when
    // the separator is '.'.
    for (char& c : texte)
      if (c == ',') c = GetParam();
    return texte;
  }
  Formulaire f;
};

TEST_P(Clics, StartStateShowsTheControlsOwnNames) {
  EXPECT_EQ(f.Edit1, "Nb ?");
  EXPECT_EQ(f.Edit3, "Pour_1_Accus");
  EXPECT_EQ(f.Umax, "Umax");
  EXPECT_EQ(f.Umin, "Umin");
  EXPECT_EQ(f.Rmin, "Rmin");
  EXPECT_EQ(f.Rmax, "Rmax");
  EXPECT_EQ(f.Temps_Heure, "Temps_Heure");
  EXPECT_EQ(f.P_Rc, "P_Rc");
  EXPECT_EQ(f.Ic, "Ic");
  EXPECT_EQ(f.Rc, "Rc");
  EXPECT_EQ(f.TypePNP, "TypePNP");
  EXPECT_EQ(f.NbAccus, 0);
}

// Edit3 is emptied even though the click fails on Edit1, while Umax and the count keep their
// starting values.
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
  // A failed click leaves the results of the previous one in place, and the entry too.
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
  // The count is stored before the overflow stops the click: the panels still show the texts for
  // 4, yet the last click gives 2,635E305, which is 0,17 times 1,55E306.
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
  // Calcul_I does not parse Edit1, so unreadable text there does no harm and the stored 4 gives
  // 1,68 again.
  f.Edit1 = "Nb ?";
  f.Edit3 = "1";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), std::nullopt);
  EXPECT_EQ(f.P_Rc, nombre("1,68"));
}

TEST_P(Clics, TheOtherSeparatorIsNotANumber) {
  const bool virgule = GetParam() == ',';
  f.Edit1 = virgule ? "0.5" : "0,5";
  EXPECT_EQ(f.Cliquer(Bouton::Calcul),
            virgule ? "'0.5' n'est pas une valeur en virgule flottante correcte."
                    : "'0,5' n'est pas une valeur en virgule flottante correcte.");
  f.Edit1 = nombre("0,5");
  EXPECT_EQ(f.Cliquer(Bouton::Calcul), std::nullopt);
  EXPECT_EQ(f.Umax, nombre("4,9"));
  // 0.5 is exact in binary, so plain equality holds.
  EXPECT_EQ(f.NbAccus, 0.5);
}

TEST_P(Clics, TheSameClickTwiceGivesTheSameTexts) {
  f.Edit1 = "8";
  for (int clic = 1; clic <= 2; ++clic) {
    // Refilled on each pass, so that the empty Edit3 checked below is the work of this click.
    f.Edit3 = "1";
    EXPECT_EQ(f.Cliquer(Bouton::Calcul), std::nullopt) << clic;
    EXPECT_EQ(f.Umax, nombre("15,4")) << clic;
    EXPECT_EQ(f.Umin, nombre("14,2")) << clic;
    EXPECT_EQ(f.Rmin, "1017") << clic;
    EXPECT_EQ(f.Rmax, "1117") << clic;
    EXPECT_EQ(f.Edit3, "") << clic;
    EXPECT_EQ(f.NbAccus, 8) << clic;
  }
}

// gtest takes only letters, digits and underscores in a test name, so the separators are spelt as
// words.
INSTANTIATE_TEST_SUITE_P(BothSeparators, Clics, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "virgule" : "point"; });

// The table of the form's texts: every text once, each under its own name.
TEST(TextesFormulaire, EachRowNamesItsOwnMember) {
  const Formulaire depart;
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    // Reads the row's pointer to member on an untouched form. A row that points at another panel's
    // string would show that panel's name.
    const std::string& initial = depart.*texte.membre;
    if (texte.genre == GenreTexte::Panneau) {
      EXPECT_EQ(initial, texte.nom) << "a panel starts with its own name";
    } else {
      EXPECT_EQ(initial, texte.nom == "Edit1" ? "Nb ?" : "Pour_1_Accus") << texte.nom;
    }
  }
}

TEST(TextesFormulaire, EveryTextOnceInTheOrderOfTheAnswers) {
  Formulaire f;
  std::set<std::string_view> noms;
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    EXPECT_TRUE(noms.insert(texte.nom).second) << texte.nom << " twice";
    std::string& valeur = f.*texte.membre;
    // The mark "vu" reveals two rows that have different names but lead to the same string.
    EXPECT_NE(valeur, "vu") << texte.nom << " shares its member with an earlier row";
    valeur = "vu";
  }
  // Every member was reached through the table.
  for (const std::string* membre : {&f.Edit1, &f.Edit3, &f.Umax, &f.Umin, &f.Rmin, &f.Rmax,
                                    &f.Temps_Heure, &f.P_Rc, &f.Ic, &f.Rc, &f.TypePNP})
    EXPECT_EQ(*membre, "vu");
}

// The endings left unchanged lie between space and '.' in ASCII. '/' is the next code after '.'
// and gets a period, as do letters, digits and "é"; an empty message stays empty.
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
