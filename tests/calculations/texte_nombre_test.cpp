// Number texts, character for character, with ',' as the separator.
#include "texte_nombre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "forme_decimale.h"
#include "print_extended.h"
#include "print_inline_text.h"
#include "puissance_dix.h"
#include "separateur.h"

namespace {

// Checks the two number writers, TexteGeneral with 15 significant digits and TexteFixe with a
// chosen precision and count of decimals, first against texts written by hand. Then
// disposition_lente builds the same texts piece by piece, and comparer_dispositions compares both
// ways over the values of valeurs_de_disposition. The writers take the separator from the global
// SeparateurDecimal: this fixture sets ',' and puts '.' back, while the plain tests set it
// themselves.
struct AvecVirgule : ::testing::Test {
  void SetUp() override { SeparateurDecimal = ','; }
  void TearDown() override { SeparateurDecimal = '.'; }
};

struct Cas {
  double argument;
  const char* texte;
};

// Widening is exact, so the value tested is the double nearest to the literal: 2.675 is really
// slightly less and gives 2,67 with two decimals.
Extended E(double v) {
  return ext::from_double(v);
}

// A text is plain from 0,0001 up to 15 integer digits and has an exponent outside that range.
// Rounding comes first: 999999999999999.4 keeps 15 digits, while 999999999999999.6 rounds up to 16
// and becomes 1E15.
TEST_F(AvecVirgule, TexteGeneral) {
  const double un_tiers = 1.0 / 3.0, deux_tiers = 2.0 / 3.0;
  // volatile makes the sum happen at run time; its double is 0.30000000000000004, of which 15
  // digits leave 0,3.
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
  // Checks the premise that a trip through double changes this value.
  EXPECT_NE(ext::from_double(ext::store(ic)), ic);
  EXPECT_EQ(TexteGeneral(ic), "70");
  EXPECT_EQ(TexteGeneral(ext::mul(ext::from_double(1e308), ext::from_integer(100))), "1E310");
}

// Halves round away from zero, and a value rounded to zero loses its minus. The exponent appears
// when the rounded number has more than 4 integer digits: 9999.5 becomes 10000, hence 1E4.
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

// Both limits apply and the coarser one decides: 18.571... keeps three digits and is padded to
// 18,60, while 0.123 is cut to two decimals, 0,12. The exponent form is not padded: 1300 gives
// 1,3E3.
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
  // A precision of 1 counts as 2, so 1.25 rounds to 1,3 and not to 1.
  EXPECT_EQ(TexteFixe(E(1.25), 1, 2), TexteFixe(E(1.25), 2, 2));
  EXPECT_EQ(TexteFixe(E(1.25), 1, 2), "1,30");
  EXPECT_EQ(TexteFixe(E(0.125), 30, 18), "0,125000000000000000");
  EXPECT_EQ(TexteFixe(E(0), 4, 3), "0,000");
}

// Infinity keeps its sign, and precision and decimals have no effect on it. A further significand
// bit under the same exponent field makes a NaN.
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

// The separator is read at each call, not kept from an earlier one, and thousands are not grouped.
TEST(TexteNombre, UsesTheSeparatorOfTheMomentAndNothingElse) {
  SeparateurDecimal = '.';
  EXPECT_EQ(TexteGeneral(E(9.8)), "9.8");
  EXPECT_EQ(TexteFixe(E(13), 3, 2), "13.00");
  EXPECT_EQ(TexteGeneral(E(1234567.0)), "1234567");
}

// U+066B, from an 8-bit locale, is written whole where the separator goes.
TEST(TexteNombre, ASeparatorOfSeveralBytes) {
  SeparateurDecimal = "\xD9\xAB";
  // The literal is split because a hexadecimal escape takes in every hex digit after it, here the
  // 8.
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

// --- the layouts against the same texts built the slow way ---------------

// The layouts of a cut form with std::string, one piece after the other:
// what the texts' writers must give, whatever road their digits take.
std::string disposition_lente(const FormeDecimale& forme, int precision, int decimales, bool fixe,
                              const std::string& separateur) {
  // A form without digits gives zero with no sign, whatever negatif holds.
  if (forme.vide())
    return fixe && decimales > 0 ? "0" + separateur + std::string(decimales, '0') : "0";
  const std::string signe = forme.negatif ? "-" : "";
  const std::string c = std::to_string(forme.chiffres);
  // The value is 0,c x 10^k: 9,8 has c = 98, n = 2, k = 1, and 0,0001 has c = 1, k = -3.
  const int k = forme.k, n = forme.nombre;
  // An exponent is used for more integer digits than the precision or, in the general text only,
  // for more than three zeros after the separator. It is k - 1 because one digit stands before the
  // separator: 1E-5 has k = -4.
  if (k > precision || (!fixe && k < -3)) {
    const std::string reste = n > 1 ? separateur + c.substr(1) : "";
    return signe + c.substr(0, 1) + reste + "E" + std::to_string(k - 1);
  }
  std::string entiers = "0", decimaux;
  if (k > 0) {
    // Zeros fill the places up to the separator: c = 1 with k = 3 gives 100. Digits past the k-th
    // become decimals.
    entiers = (c + std::string(std::max(k - n, 0), '0')).substr(0, static_cast<std::size_t>(k));
    if (n > k) decimaux = c.substr(static_cast<std::size_t>(k));
  } else {
    // Zeros between the separator and the first digit: 0,05 has k = -1 and gives "05".
    decimaux = std::string(-k, '0') + c;
  }
  // Only the fixed text pads: 18,6 with two decimals goes from "6" to "60".
  if (fixe) {
    decimaux.resize(static_cast<std::size_t>(decimales), '0');
  }
  return signe + entiers + (decimaux.empty() ? "" : separateur + decimaux);
}

std::string general_lent(Extended x, const std::string& separateur) {
  return disposition_lente(FormeGenerale(x, 15), 15, 0, false, separateur);
}

std::string fixe_lent(Extended x, int precision, int decimales, const std::string& separateur) {
  const int p = std::clamp(precision, 2, 18), d = std::clamp(decimales, 0, 18);
  return disposition_lente(FormeFixe(x, p, d), p, d, true, separateur);
}

// Values whose texts take every count of digits, 1 to 18, at every place of
// the separator; a hair below powers of ten, whose digits carry to 1E..;
// zeros; and random extended values of every size that the layouts tell
// apart.
std::vector<Extended> valeurs_de_disposition() {
  std::vector<Extended> v = {ext::from_double(0.0), ext::from_double(-0.0)};
  std::uint64_t chiffres = 0;
  for (int n = 1; n <= 18; ++n) {
    // n % 9 + 1 is never 0, so each pass adds one digit and leaves no trailing zero to drop: 2,
    // 23, 234, up to 18 digits, which fit in 64 bits.
    chiffres = chiffres * 10 + static_cast<std::uint64_t>(n % 9 + 1);
    for (int e = -24; e <= 22; ++e) {
      const Extended x = PuissanceDix(ext::from_integer(chiffres), e);
      v.push_back(x);
      v.push_back(ext::neg(x));
    }
  }
  for (int e = -8; e <= 20; ++e) {
    const Extended puissance = PuissanceDix(ext::from_integer(1), e);
    v.push_back(puissance);
    // One and two units of the last place below, and the double below.
    v.push_back({puissance.significand - 1, puissance.sign_exponent});
    v.push_back(ext::from_double(std::nextafter(ext::store(puissance), 0.0)));
    // 10^e less 10^(e-16) is sixteen nines: 15 digits carry to the next power, 16 or more keep the
    // nines.
    const Extended neufs = ext::sub(puissance, PuissanceDix(puissance, -16));
    v.push_back(neufs);
  }
  std::mt19937_64 aleas(20261220);
  std::uniform_int_distribution<int> exposant(-80, 80);
  for (int i = 0; i < 400; ++i) {
    // Bit 63 set makes the significand normalised. The exponent lies within 80 of the bias 16383,
    // and odd i set the sign bit.
    const std::uint64_t significande = aleas() | (std::uint64_t{1} << 63);
    const auto biaise = static_cast<std::uint16_t>(16383 + exposant(aleas));
    v.push_back(ext::from_bits(significande, static_cast<std::uint16_t>(biaise | (i & 1) << 15)));
  }
  return v;
}

void comparer_dispositions(const std::string& separateur) {
  SeparateurDecimal = separateur;
  for (const Extended x : valeurs_de_disposition()) {
    ASSERT_EQ(TexteGeneral(x), general_lent(x, separateur)) << ::testing::PrintToString(x);
    // All 17 precisions and 19 counts of decimals are tried on each value; the message names the
    // ones that differ.
    for (int p = 2; p <= 18; ++p) {
      for (int d = 0; d <= 18; ++d) {
        ASSERT_EQ(TexteFixe(x, p, d), fixe_lent(x, p, d, separateur))
            << ::testing::PrintToString(x) << " " << p << " " << d;
      }
    }
  }
  SeparateurDecimal = '.';
}

TEST(TexteNombre, TheLayoutsAsTheSlowWayBuildsThem) {
  comparer_dispositions(",");
}

TEST(TexteNombre, TheLayoutsWithASeparatorOfSeveralBytes) {
  comparer_dispositions("\xD9\xAB");
}

TEST_F(AvecVirgule, EveryCountOfDigits) {
  // 1 to 15 digits in the general text, integer and fraction alike.
  const char* const chiffres = "123456789012345";
  for (int n = 1; n <= 15; ++n) {
    const std::string attendu(chiffres, static_cast<std::size_t>(n));
    // After a separator the trailing zero of 10 digits goes.
    const std::string decimaux = attendu.substr(0, attendu.find_last_not_of('0') + 1);
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + static_cast<std::uint64_t>(chiffres[i] - '0');
    EXPECT_EQ(TexteGeneral(ext::from_integer(v)), attendu);
    EXPECT_EQ(TexteGeneral(ext::neg(ext::from_integer(v))), "-" + attendu);
    if (n > 1) {
      EXPECT_EQ(TexteGeneral(PuissanceDix(ext::from_integer(v), 1 - n)),
                decimaux.substr(0, 1) + "," + decimaux.substr(1));
    }
    // The scale leaves two zeros after the separator: 123 x 10^-5 is 0,00123, still too large for
    // an exponent.
    EXPECT_EQ(TexteGeneral(PuissanceDix(ext::from_integer(v), -n - 2)), "0,00" + decimaux);
  }
}

TEST_F(AvecVirgule, AHairBelowAPowerOfTenCarries) {
  const double sous_un = std::nextafter(1.0, 0.0);
  EXPECT_EQ(TexteGeneral(E(sous_un)), "1");
  EXPECT_EQ(TexteGeneral(E(std::nextafter(1000.0, 0.0))), "1000");
  EXPECT_EQ(TexteGeneral(E(std::nextafter(1e15, 0.0))), "1E15");
  // The layout is chosen after rounding: unrounded, this is 9,99...E-5 and would need an exponent,
  // but the carry makes it 0,0001.
  EXPECT_EQ(TexteGeneral(E(std::nextafter(1e-4, 0.0))), "0,0001");
  EXPECT_EQ(TexteGeneral(E(std::nextafter(1e-5, 0.0))), "1E-5");
  EXPECT_EQ(TexteGeneral(E(-std::nextafter(1e100, 0.0))), "-1E100");
  EXPECT_EQ(TexteFixe(E(std::nextafter(10.0, 0.0)), 18, 2), "10,00");
  EXPECT_EQ(TexteFixe(E(99.999), 4, 2), "100,00");
}

TEST_F(AvecVirgule, NegativeZero) {
  EXPECT_EQ(TexteGeneral(E(-0.0)), "0");
  EXPECT_EQ(TexteFixe(E(-0.0), 4, 0), "0");
  EXPECT_EQ(TexteFixe(E(-0.0), 3, 2), "0,00");
  // Not a zero, but its 18 decimals all are, so the minus goes too.
  EXPECT_EQ(TexteFixe(E(-1e-30), 3, 18), "0,000000000000000000");
}

TEST_F(AvecVirgule, TheLongestTexts) {
  const Extended dix_huit = ext::from_integer(123456789012345678);
  // A sign, 18 digits, the separator and 18 decimals make 38 characters.
  EXPECT_EQ(TexteFixe(ext::neg(dix_huit), 18, 18), "-123456789012345678,000000000000000000");
  EXPECT_EQ(TexteFixe(PuissanceDix(dix_huit, -17), 18, 18), "1,234567890123456780");
  // The value is 1,23...E-18, so 18 decimals keep just its first digit.
  EXPECT_EQ(TexteFixe(ext::neg(PuissanceDix(dix_huit, -35)), 18, 18), "-0,000000000000000001");
  EXPECT_EQ(TexteFixe(ext::neg(PuissanceDix(dix_huit, 4000)), 18, 18), "-1,23456789012345678E4017");
  EXPECT_EQ(TexteGeneral(ext::neg(PuissanceDix(dix_huit, -4940))), "-1,23456789012346E-4923");
}

}  // namespace
