// Entry texts to extended values, with both usual separators.
#include "lire_nombre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "erreurs.h"
#include "separateur.h"

namespace {

// The value read, or nullopt when the text fails.
std::optional<long double> lire(const std::string& texte, char separateur) {
  SeparateurDecimal = separateur;
  try {
    const long double v = LireNombre(texte).value;
    SeparateurDecimal = '.';
    return v;
  } catch (const EConvertError& e) {
    SeparateurDecimal = '.';
    EXPECT_EQ(e.what(), "'" + texte + "' n'est pas une valeur en virgule flottante correcte");
    return std::nullopt;
  }
}

constexpr std::optional<long double> kEchoue = std::nullopt;

struct Cas {
  const char* texte;
  std::optional<long double> virgule;
  std::optional<long double> point;
};

TEST(LireNombre, TableWithBothSeparators) {
  const Cas cas[] = {
      {"4", 4, 4},
      {" 4 ", 4, 4},
      {"4,5", 4.5L, kEchoue},
      {"4.5", kEchoue, 4.5L},
      {"+4", 4, 4},
      {"-4", -4, -4},
      {",5", 0.5L, kEchoue},
      {"5,", 5, kEchoue},
      {"1E3", 1000, 1000},
      {"1e-3", 0.001L, 0.001L},
      {"1,5E+2", 150, kEchoue},
      {"", kEchoue, kEchoue},
      {"Nb ?", kEchoue, kEchoue},
      {"Pour_1_Accus", kEchoue, kEchoue},
      {"1 000", kEchoue, kEchoue},
      {"1e5000", kEchoue, kEchoue},
      {"0x10", kEchoue, kEchoue},
      {",", 0, kEchoue},
      {".", kEchoue, 0},
      {"1E", 1, 1},
      {"1e+", 1, 1},
      {"1E-", 1, 1},
      {"- 4", kEchoue, kEchoue},
      {"4 ,5", kEchoue, kEchoue},
      {"1 E3", kEchoue, kEchoue},
      {"++4", kEchoue, kEchoue},
      {"4-", kEchoue, kEchoue},
      {"e5", kEchoue, kEchoue},
      {"1,000", 1, kEchoue},
      {"1.000", kEchoue, 1},
      {"0,5", 0.5L, kEchoue},
      {"0.5", kEchoue, 0.5L},
      {"\t4", kEchoue, kEchoue},
      {"4\xC2\xA0", kEchoue, kEchoue},
      {"+-4", kEchoue, kEchoue},
      {"-+4", kEchoue, kEchoue},
      {"1E+-5", kEchoue, kEchoue},
      {"1,5,", kEchoue, kEchoue},
      {"   ", kEchoue, kEchoue},
      {"-", kEchoue, kEchoue},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(lire(c.texte, ','), c.virgule) << "«" << c.texte << "» with ','";
    EXPECT_EQ(lire(c.texte, '.'), c.point) << "«" << c.texte << "» with '.'";
  }
}

TEST(LireNombre, MinusZeroIsANegativeZero) {
  const auto v = lire("-0", ',');
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 0);
  EXPECT_TRUE(std::signbit(*v));
}

TEST(LireNombre, ExponentLimits) {
  EXPECT_EQ(lire("1E500", '.'), 1e500L);
  EXPECT_EQ(lire("1E0500", '.'), 1e500L);
  EXPECT_EQ(lire("1E4932", '.'), 1e4932L);
  EXPECT_EQ(lire("1E4933", '.'), kEchoue);
  EXPECT_EQ(lire("1E4999", '.'), kEchoue);
  EXPECT_EQ(lire("1E-4999", '.'), 0);
  EXPECT_EQ(lire("1E-5000", '.'), kEchoue);
  EXPECT_EQ(lire("0E4999", '.'), 0);
}

TEST(LireNombre, EveryDigitCounts) {
  const auto v = lire("12345678901234567890123", '.');
  ASSERT_TRUE(v);
  EXPECT_EQ(static_cast<double>(*v), 1.2345678901234568e22);
}

TEST(LireNombre, AccumulatorOverflowFailsEvenWhenTheNumberIsSmall) {
  const std::string un_virgule = "1,";
  EXPECT_EQ(lire(un_virgule + std::string(4932, '0'), ','), 1);
  EXPECT_EQ(lire(un_virgule + std::string(4933, '0'), ','), kEchoue);
}

TEST(LireNombre, ScaleBeyondTheTablesGivesZero) {
  // More than 5119 places after the separator: the tables cannot reach.
  const auto v = lire("-0," + std::string(6000, '0') + "1", ',');
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 0);
  EXPECT_TRUE(std::signbit(*v));
}

// The significand and exponent of an extended value: significand x 2^exponent.
struct Bits {
  unsigned long long significand;
  int exponent;
  bool operator==(const Bits&) const = default;
};
Bits bits(long double v) {
  const Extended x{v};
  return {ext::significand_bits(x), ext::biased_exponent(x) - 16383 - 63};
}

TEST(LireNombre, ScalingIsByTheRoundedTableEntriesNotToTheNearest) {
  EXPECT_EQ(bits(*lire("1E33", '.')), (Bits{0xC5371912364CE306ULL, 46}));
  EXPECT_EQ(bits(1e33L), (Bits{0xC5371912364CE305ULL, 46}));
  EXPECT_EQ(bits(*lire("1E-30", '.')), (Bits{0xA2425FF75E14FC31ULL, -163}));
  EXPECT_EQ(bits(1e-30L), (Bits{0xA2425FF75E14FC32ULL, -163}));
  // 1E126 is the nearest extended value; as a double it is one unit above the
  // double nearest to 10^126.
  EXPECT_EQ(*lire("1E126", '.'), 1e126L);
  EXPECT_EQ(ext::store({*lire("1E126", '.')}), 1.0000000000000001e126);
  EXPECT_NE(1.0000000000000001e126, 1e126);
}

TEST(LireNombre, LeavesTheCallersFloatingPointStateAsItWas) {
  ext::reset_unit();
  const std::uint16_t avant = ext::control_word();
  EXPECT_EQ(lire("1E4933", '.'), kEchoue);  // overflows inside
  EXPECT_EQ(ext::control_word(), avant);
  EXPECT_EQ(ext::pending_flags(), 0);
  EXPECT_TRUE(lire("1,3", ','));  // inexact inside
  EXPECT_EQ(ext::pending_flags(), 0);
  EXPECT_TRUE(lire("1E-4949", '.'));  // a denormal result, which a comparison would flag
  EXPECT_EQ(ext::pending_flags(), 0);
}

TEST(LireNombre, AMillionCharacters) {
  EXPECT_EQ(lire(std::string(1000000, '9'), '.'), kEchoue);  // overflows
  EXPECT_EQ(lire(std::string(1000000, ' '), '.'), kEchoue);
  // The digits, taken as one whole number, overflow: the text fails although
  // the number is a third.
  EXPECT_EQ(lire("0," + std::string(999998, '3'), ','), kEchoue);
  EXPECT_EQ(lire("0," + std::string(999998, '0'), ','), 0);
}

}  // namespace
