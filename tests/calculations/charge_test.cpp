// Entry texts to panel texts through both computations, ',' as separator.
#include "charge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "formulaire.h"
#include "print_extended.h"
#include "separateur.h"

namespace {

// Fills a form with entry texts, clicks one of its two buttons and compares the panel texts, the
// entries, the cell count and the returned error with tables of expected results. Calcul works
// from the count typed in Edit1 and leaves it in NbAccus; Calcul_I works from the capacity in
// Edit3 and the NbAccus already in the form. Two tests call CalculCourant directly instead, to see
// numeric detail that the rounded texts hide.
const char* const kEOverflow = "Débordement en virgule flottante.";
const char* const kEZeroDivide = "Division par zéro en virgule flottante.";

// SeparateurDecimal is a global that outlives the test, so it goes back to '.' in TearDown, which
// googletest runs even after a failed assertion. Left at ',', it would change what later tests in
// the same process read and write.
struct PanneauxAvecVirgule : ::testing::Test {
  void SetUp() override { SeparateurDecimal = ','; }
  void TearDown() override { SeparateurDecimal = '.'; }
};

// Every panel shows this before a row is clicked, so a panel that a row
// writes when it should not (or fails to write) shows.
const char* const kAvant = "avant";

// Walks the form's text table and marks only the entries of kind Panneau, so Edit1 and Edit3 keep
// the texts given. Setting NbAccus directly lets a Calcul_I row run without a Calcul click before
// it.
Formulaire PanneauxMarques(std::string edit1, std::string edit3, double nb_accus) {
  Formulaire f;
  f.Edit1 = std::move(edit1);
  f.Edit3 = std::move(edit3);
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    if (texte.genre == GenreTexte::Panneau) f.*texte.membre = kAvant;
  }
  f.NbAccus = nb_accus;
  return f;
}

// The panels of a click that failed, or of the other button: all unwritten.
void ExpectUnwritten(const Formulaire& f, std::initializer_list<MembreTexte> panneaux,
                     const char* cas) {
  for (MembreTexte panneau : panneaux) EXPECT_EQ(f.*panneau, kAvant) << cas;
}

// One list per button. A panel missing from both lists would escape the checks for unwanted
// writes.
constexpr std::initializer_list<MembreTexte> kPanneauxCalcul = {
    &Formulaire::Umax, &Formulaire::Umin, &Formulaire::Rmin, &Formulaire::Rmax};
constexpr std::initializer_list<MembreTexte> kPanneauxCalcul_I = {
    &Formulaire::Temps_Heure, &Formulaire::P_Rc, &Formulaire::Ic, &Formulaire::Rc,
    &Formulaire::TypePNP};

// A null umin marks a row that must fail; umax then holds the expected error text.
struct CasTension {
  const char* edit1;
  const char* umax;  // or the error text
  const char* umin;
  const char* rmin;
  const char* rmax;
  double nb_accus_apres;
};

TEST_F(PanneauxAvecVirgule, CellCountTable) {
  // The rows fit Umax = 1.4 n + 4.2, Umin = 1.4 n + 3 and Rmin = (1.4 n + 1) / 0.012, with Rmax
  // 100 higher: n = 4 gives 9.8, 8.6, 550 and 650. The overflow rows sit at the edge of a double:
  // 1.54E306 gives an Rmin near 1.797E308, which still fits, while 1.55E306 would need about
  // 1.808E308.
  const CasTension cas[] = {
      {"4", "9,8", "8,6", "550", "650", 4},
      {"1", "5,6", "4,4", "200", "300", 1},
      {"2", "7", "5,8", "317", "417", 2},
      {"8", "15,4", "14,2", "1017", "1117", 8},
      {"0", "4,2", "3", "83", "183", 0},
      {"0,5", "4,9", "3,7", "142", "242", 0.5},
      {"-2", "1,4", "0,2", "-150", "-50", -2},
      {"100", "144,2", "143", "1,175E4", "1,185E4", 100},
      {"1,54E306", "2,156E306", "2,156E306", "1,797E308", "1,797E308", 1.54e306},
      {"1,55E306", kEOverflow, nullptr, nullptr, nullptr, 1.55e306},
      {"1E309", kEOverflow, nullptr, nullptr, nullptr, 0},
      {"1,3E308", kEOverflow, nullptr, nullptr, nullptr, 1.3e308},
  };
  for (const CasTension& c : cas) {
    // Edit3 holds a capacity that Calcul must empty.
    Formulaire f = PanneauxMarques(c.edit1, "1", 0);
    const auto erreur = f.Cliquer(Bouton::Calcul);
    // Checked before the error branch because a failing click can still change the count: 1,55E306
    // is remembered although the results overflow, while 1E309, too large for a double, leaves the
    // initial 0.
    EXPECT_EQ(f.NbAccus, c.nb_accus_apres) << c.edit1;
    EXPECT_EQ(f.Edit1, c.edit1);
    EXPECT_EQ(f.Edit3, "") << c.edit1 << ": emptied, whatever follows";
    ExpectUnwritten(f, kPanneauxCalcul_I, c.edit1);
    if (c.umin == nullptr) {
      EXPECT_EQ(erreur, c.umax) << c.edit1;
      ExpectUnwritten(f, kPanneauxCalcul, c.edit1);
      continue;
    }
    EXPECT_EQ(erreur, std::nullopt) << c.edit1;
    EXPECT_EQ(f.Umax, c.umax) << c.edit1;
    EXPECT_EQ(f.Umin, c.umin) << c.edit1;
    EXPECT_EQ(f.Rmin, c.rmin) << c.edit1;
    EXPECT_EQ(f.Rmax, c.rmax) << c.edit1;
  }
}

// Here a null p_rc marks the failing row, and temps holds the error text.
struct CasCourant {
  const char* edit3;
  double nb_accus;
  const char* temps;  // or the error text
  const char* p_rc;
  const char* ic;
  const char* rc;
  const char* type;
};

TEST_F(PanneauxAvecVirgule, CapacityTable) {
  const CasCourant cas[] = {
      {"1", 4, "12", "1,68", "100", "13,00", "BC557"},
      {"1,2", 4, "12", "1,816", "120", "10,80", "BD140"},
      {"0,6", 4, "12", "1,408", "60", "21,70", "BC557"},
      {"0,8", 4, "12", "1,544", "80", "16,30", "BC557"},
      {"2,2", 4, "12", "2,496", "220", "5,91", "BD140"},
      {"2,5", 4, "12", "2,7", "250", "5,20", "BD140"},
      {"0,01", 4, "12", "1,0068", "1", "1,3E3", "BC557"},
      {"-1", 4, "12", "0,32", "-100", "-13,00", "BC557"},
      {"1,0000000000000001", 4, "12", "1,68", "100", "13,00", "BC557"},
      {"1,0000000000000002", 4, "12", "1,68", "100", "13,00", "BD140"},
      {"1E308", 4, "12", "6,8E307", "1E310", "0,00", "BD140"},
      {"7,3E-308", 4, "12", "1", "7,3E-306", "1,78E308", "BC557"},
      {"1", 0, "12", "1", "100", "13,00", "BC557"},
      {"-1", 6, "12", "-0,0200000000000001", "-100", "-13,00", "BC557"},
      {"1", 1.55e306, "12", "2,635E305", "100", "13,00", "BC557"},
      {"1E308", 1.55e306, kEOverflow, nullptr, nullptr, nullptr, nullptr},
      {"1,5E308", 10, kEOverflow, nullptr, nullptr, nullptr, nullptr},
      {"0", 4, kEZeroDivide, nullptr, nullptr, nullptr, nullptr},
      {"-0", 4, kEZeroDivide, nullptr, nullptr, nullptr, nullptr},
      {"2,4703282292062327E-323", 4, kEZeroDivide, nullptr, nullptr, nullptr, nullptr},
      {"1E-323", 4, kEZeroDivide, nullptr, nullptr, nullptr, nullptr},
      {"1E-310", 4, kEOverflow, nullptr, nullptr, nullptr, nullptr},
      {"7,2E-308", 4, kEOverflow, nullptr, nullptr, nullptr, nullptr},
      {"1E309", 4, kEOverflow, nullptr, nullptr, nullptr, nullptr},
  };
  for (const CasCourant& c : cas) {
    Formulaire f = PanneauxMarques("Nb ?", c.edit3, c.nb_accus);
    const auto erreur = f.Cliquer(Bouton::Calcul_I);
    EXPECT_EQ(f.NbAccus, c.nb_accus) << c.edit3 << ": only Calcul remembers a cell count";
    EXPECT_EQ(f.Edit1, "Nb ?");
    EXPECT_EQ(f.Edit3, c.edit3);
    ExpectUnwritten(f, kPanneauxCalcul, c.edit3);
    if (c.p_rc == nullptr) {
      EXPECT_EQ(erreur, c.temps) << c.edit3;
      // Even when only the last quotient overflows, as for 7,2E-308, no panel may be written, so a
      // failed click never leaves a partial result.
      ExpectUnwritten(f, kPanneauxCalcul_I, c.edit3);
      continue;
    }
    EXPECT_EQ(erreur, std::nullopt) << c.edit3;
    EXPECT_EQ(f.Temps_Heure, c.temps) << c.edit3;
    EXPECT_EQ(f.P_Rc, c.p_rc) << c.edit3;
    EXPECT_EQ(f.Ic, c.ic) << c.edit3;
    EXPECT_EQ(f.Rc, c.rc) << c.edit3;
    EXPECT_EQ(f.TypePNP, c.type) << c.edit3;
  }
}

TEST(CalculCourant, ChargeTimeIsTwelveForEveryCapacityThatComputes) {
  for (double a : {1e-300, 3.7e-200, 0.07, 0.3, 1.0 / 3, 7.77, 123.456, 9.9e100, 1.7e308}) {
    const ResultatCourant r = CalculCourant(ext::from_double(a), 0);
    // Doubles near 12 are about 1.8e-15 apart, so this allows an error of only a few steps.
    EXPECT_LT(std::abs(r.Temps_Heure - 12), 1e-14) << a;
  }
}

TEST_F(PanneauxAvecVirgule, ChargeTimeShowsTwelve) {
  for (const char* capacite : {"1E-300", "3,7E-200", "0,07", "0,3", "0,333333333333333", "7,77",
                               "123,456", "9,9E100", "1,7E308", "-5"}) {
    Formulaire f;
    f.Edit3 = capacite;
    EXPECT_EQ(f.Cliquer(Bouton::Calcul_I), std::nullopt) << capacite;
    EXPECT_EQ(f.Temps_Heure, "12") << capacite;
  }
}

// Ic keeps every bit of 1000 x I, beyond the 53 of a double. For 0,7 the
// current I is the double 0x3FB1EB851EB851EB (0.06999999999999999...), and
// 1000 x I needs 60 significant bits: 69.99999999999999278...
TEST(CalculCourant, IcIsTheWholeProductNotADouble) {
  const struct {
    double capacite;
    std::uint64_t significande;
    // The top bit is the sign and the other fifteen are the exponent biased by 16383: 0x4005 means
    // 2^6, the range 64 to 128, and 0xC006 is 0x4006 with the sign set.
    std::uint16_t signe_exposant;
  } cas[] = {
      {0.7, 0x8BFFFFFFFFFFFBF0, 0x4005},   // 69.99999999999999278...
      {0.3, 0xEFFFFFFFFFFFFD80, 0x4003},   // 29.99999999999999888...
      {2.2, 0xDC00000000000820, 0x4006},   // 220.0000000000000288...
      {-2.2, 0xDC00000000000820, 0xC006},  // the same, negative
      {1, 0xC800000000000320, 0x4005},     // 100.0000000000000055..., shown as 100
  };
  for (const auto& c : cas) {
    // The bits are compared because a conversion to double would round away the low ones under
    // test.
    const Extended ic = CalculCourant(ext::from_double(c.capacite), 0).Ic;
    EXPECT_EQ(ext::significand_bits(ic), c.significande) << c.capacite;
    EXPECT_EQ(ext::sign_exponent_bits(ic), c.signe_exposant) << c.capacite;
  }
}

}  // namespace
