// Number texts, character for character, with ',' as the separator.
#include "texte_nombre.h"

#include <gtest/gtest.h>

#include "print_extended.h"
#include "separateur.h"

namespace {

struct AvecVirgule : ::testing::Test {
  void SetUp() override { SeparateurDecimal = ','; }
  void TearDown() override { SeparateurDecimal = '.'; }
};

struct Cas {
  double argument;
  const char* texte;
};

Extended E(double v) {
  return ext::from_double(v);
}

TEST_F(AvecVirgule, TexteGeneral) {
  const double un_tiers = 1.0 / 3.0, deux_tiers = 2.0 / 3.0;
  volatile double a = 0.1, b = 0.2;
  const Cas cas[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {9.8, "9,8"},
      {7.6, "7,6"},
      {12, "12"},
      {26, "26"},
      {100, "100"},
      {-5.6, "-5,6"},
      {-0.5, "-0,5"},
      {static_cast<double>(a + b), "0,3"},
      {un_tiers, "0,333333333333333"},
      {deux_tiers, "0,666666666666667"},
      {183.33333333333334, "183,333333333333"},
      {83.33333333333333, "83,3333333333333"},
      {18.571428571428573, "18,5714285714286"},
      {8.236875273313645, "8,23687527331365"},
      {1.712384042183555, "1,71238404218356"},
      {0.05, "0,05"},
      {0.001, "0,001"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {0.000012345, "1,2345E-5"},
      {-0.00001, "-1E-5"},
      {1.5e-7, "1,5E-7"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.6, "1E15"},
      {1e15, "1E15"},
      {1234567890123456.0, "1,23456789012346E15"},
      {1e20, "1E20"},
      {9.98e-206, "9,98E-206"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteGeneral(E(c.argument)), c.texte) << double(c.argument);
}

TEST_F(AvecVirgule, TexteGeneralOfAnExtendedThatIsNoDouble) {
  // 1000 x (the double nearest 0.07) is 70.00000000000000666...: it must not
  // be rounded to a double first.
  const Extended ic = ext::mul(ext::from_double(0.07), ext::from_integer(1000));
  EXPECT_NE(ext::from_double(ext::store(ic)), ic);
  EXPECT_EQ(TexteGeneral(ic), "70");
  EXPECT_EQ(TexteGeneral(ext::mul(ext::from_double(1e308), ext::from_integer(100))), "1E310");
}

TEST_F(AvecVirgule, TexteFixePrecision4Decimals0) {
  const Cas cas[] = {
      {0, "0"},
      {0.04, "0"},
      {0.4, "0"},
      {-0.4, "0"},
      {0.5, "1"},
      {-0.6, "-1"},
      {9.5, "10"},
      {9.8, "10"},
      {83.33333333333333, "83"},
      {183.33333333333334, "183"},
      {-33.333333333333336, "-33"},
      {200, "200"},
      {666.6666666666667, "667"},
      {1000, "1000"},
      {1250, "1250"},
      {9999.4, "9999"},
      {9999.5, "1E4"},
      {11750, "1,175E4"},
      {12345, "1,235E4"},
      {-12345, "-1,235E4"},
      {100000, "1E5"},
      {123456, "1,235E5"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteFixe(E(c.argument), 4, 0), c.texte) << double(c.argument);
}

TEST_F(AvecVirgule, TexteFixePrecision3Decimals2) {
  const Cas cas[] = {
      {0, "0,00"},       {0.004, "0,00"},
      {-0.004, "0,00"},  {0.0004, "0,00"},
      {0.005, "0,01"},   {-0.006, "-0,01"},
      {0.0999, "0,10"},  {0.123, "0,12"},
      {0.995, "0,99"},   {1.005, "1,00"},
      {1.3, "1,30"},     {2.675, "2,67"},
      {4.335, "4,33"},   {5.909090909090909, "5,91"},
      {6.5, "6,50"},     {13, "13,00"},
      {-13, "-13,00"},   {18.571428571428573, "18,60"},
      {26, "26,00"},     {99.94, "99,90"},
      {99.95, "100,00"}, {130, "130,00"},
      {999.4, "999,00"}, {999.5, "1E3"},
      {1000, "1E3"},     {1300, "1,3E3"},
      {1000000, "1E6"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteFixe(E(c.argument), 3, 2), c.texte) << double(c.argument);
}

TEST_F(AvecVirgule, PrecisionIsClampedAndDecimalsPadWithZeros) {
  EXPECT_EQ(TexteFixe(E(1.25), 1, 2), TexteFixe(E(1.25), 2, 2));
  EXPECT_EQ(TexteFixe(E(1.25), 1, 2), "1,30");
  EXPECT_EQ(TexteFixe(E(0.125), 30, 18), "0,125000000000000000");
  EXPECT_EQ(TexteFixe(E(0), 4, 3), "0,000");
}

TEST_F(AvecVirgule, NonFiniteValues) {
  const Extended inf{0x8000000000000000, 0x7FFF};
  EXPECT_EQ(TexteGeneral(inf), "INF");
  EXPECT_EQ(TexteGeneral(ext::neg(inf)), "-INF");
  EXPECT_EQ(TexteFixe(ext::neg(inf), 3, 2), "-INF");
  EXPECT_EQ(TexteGeneral(Extended{0xC000000000000000, 0x7FFF}), "NAN");
  EXPECT_EQ(TexteGeneral(extended_format::default_nan()), "NAN");
}

TEST_F(AvecVirgule, ExtremeExtendedValues) {
  EXPECT_EQ(TexteGeneral(Extended{0xFFFFFFFFFFFFFFFF, 0x7FFE}), "1,18973149535723E4932");
  EXPECT_EQ(TexteGeneral(Extended{0x8000000000000000, 0x0001}), "3,36210314311209E-4932");
  // A subnormal extended value has exponent field 0 and shows as zero.
  EXPECT_EQ(TexteGeneral(Extended{0x0000000000000001, 0x0000}), "0");
}

TEST(TexteNombre, UsesTheSeparatorOfTheMomentAndNothingElse) {
  SeparateurDecimal = '.';
  EXPECT_EQ(TexteGeneral(E(9.8)), "9.8");
  EXPECT_EQ(TexteFixe(E(13), 3, 2), "13.00");
  EXPECT_EQ(TexteGeneral(E(1234567.0)), "1234567");
}

// U+066B, from an 8-bit locale, is written whole where the separator goes.
TEST(TexteNombre, ASeparatorOfSeveralBytes) {
  SeparateurDecimal = "\xD9\xAB";
  EXPECT_EQ(TexteGeneral(E(9.8)),
            "9\xD9\xAB"
            "8");
  EXPECT_EQ(TexteGeneral(E(2.635E305)),
            "2\xD9\xAB"
            "635E305");
  EXPECT_EQ(TexteFixe(E(13), 3, 2),
            "13\xD9\xAB"
            "00");
  EXPECT_EQ(TexteFixe(E(550), 4, 0), "550");
  EXPECT_EQ(TexteGeneral(E(1234567.0)), "1234567");
  SeparateurDecimal = '.';
}

}  // namespace
