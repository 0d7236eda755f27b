// Entry texts to extended values, with both usual separators.
#include "lire_nombre.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "erreurs.h"
#include "print_extended.h"
#include "separateur.h"

namespace {

// The value read, or nullopt when the text fails.
std::optional<Extended> lire(const std::string& texte, char separateur) {
  SeparateurDecimal = separateur;
  try {
    const Extended v = LireNombre(texte);
    SeparateurDecimal = '.';
    return v;
  } catch (const EConvertError& e) {
    SeparateurDecimal = '.';
    EXPECT_EQ(e.what(), "'" + texte + "' n'est pas une valeur en virgule flottante correcte");
    return std::nullopt;
  }
}

constexpr std::optional<Extended> kEchoue = std::nullopt;

// Exact values: a double, or an integer.
Extended D(double d) {
  return ext::from_double(d);
}
const Extended kZero = ext::from_integer(0);
// The extended values nearest to these decimals.
constexpr Extended kMillieme{0x83126E978D4FDF3B, 0x3FF5};  // 0.001
constexpr Extended k1E500{0xF9B2FF649B8695D7, 0x467B};
constexpr Extended k1E4932{0xD72CB2A95C7EF6CD, 0x7FFE};
constexpr Extended k1E126{0xBD176620A501FC00, 0x41A1};

struct Cas {
  const char* texte;
  std::optional<Extended> virgule;
  std::optional<Extended> point;
};

TEST(LireNombre, TableWithBothSeparators) {
  const Cas cas[] = {
      {"4", D(4), D(4)},           {" 4 ", D(4), D(4)},
      {"4,5", D(4.5), kEchoue},    {"4.5", kEchoue, D(4.5)},
      {"+4", D(4), D(4)},          {"-4", D(-4), D(-4)},
      {",5", D(0.5), kEchoue},     {"5,", D(5), kEchoue},
      {"1E3", D(1000), D(1000)},   {"1e-3", kMillieme, kMillieme},
      {"1,5E+2", D(150), kEchoue}, {"", kEchoue, kEchoue},
      {"Nb ?", kEchoue, kEchoue},  {"Pour_1_Accus", kEchoue, kEchoue},
      {"1 000", kEchoue, kEchoue}, {"1e5000", kEchoue, kEchoue},
      {"0x10", kEchoue, kEchoue},  {",", D(0), kEchoue},
      {".", kEchoue, D(0)},        {"1E", D(1), D(1)},
      {"1e+", D(1), D(1)},         {"1E-", D(1), D(1)},
      {"- 4", kEchoue, kEchoue},   {"4 ,5", kEchoue, kEchoue},
      {"1 E3", kEchoue, kEchoue},  {"++4", kEchoue, kEchoue},
      {"4-", kEchoue, kEchoue},    {"e5", kEchoue, kEchoue},
      {"1,000", D(1), kEchoue},    {"1.000", kEchoue, D(1)},
      {"0,5", D(0.5), kEchoue},    {"0.5", kEchoue, D(0.5)},
      {"\t4", kEchoue, kEchoue},   {"4\xC2\xA0", kEchoue, kEchoue},
      {"+-4", kEchoue, kEchoue},   {"-+4", kEchoue, kEchoue},
      {"1E+-5", kEchoue, kEchoue}, {"1,5,", kEchoue, kEchoue},
      {"   ", kEchoue, kEchoue},   {"-", kEchoue, kEchoue},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(lire(c.texte, ','), c.virgule) << "«" << c.texte << "» with ','";
    EXPECT_EQ(lire(c.texte, '.'), c.point) << "«" << c.texte << "» with '.'";
  }
}

// Separators that are also other characters of the grammar: leading spaces
// are skipped before anything else, a sign comes before the digits.
TEST(LireNombre, SeparatorsThatAreSpacesOrSigns) {
  EXPECT_EQ(lire(" 5", ' '), D(5));
  EXPECT_EQ(lire("5 5", ' '), D(5.5));
  EXPECT_EQ(lire("5 ", ' '), D(5));
  EXPECT_EQ(lire("-5", '-'), D(-5));
  EXPECT_EQ(lire("5-5", '-'), D(5.5));
  EXPECT_EQ(lire("+5+5", '+'), D(5.5));
  EXPECT_EQ(lire("5-5-", '-'), kEchoue);
}

// A separator of several bytes (U+066B, the Arabic decimal separator, from an
// 8-bit locale) is read whole: none of its bytes alone is a separator.
TEST(LireNombre, ASeparatorOfSeveralBytes) {
  const std::string arabe = "\xD9\xAB";
  const struct {
    std::string texte;
    std::optional<Extended> valeur;
  } cas[] = {
      {"4" + arabe + "5", D(4.5)},
      {arabe + "5", D(0.5)},
      {"5" + arabe, D(5)},
      {" 1" + arabe + "5E+2 ", D(150)},
      {"-0" + arabe + "25", D(-0.25)},
      {"4,5", kEchoue},
      {"4.5", kEchoue},
      {"4\xD9"
       "5",
       kEchoue},
      {"4\xAB"
       "5",
       kEchoue},
      {"4" + arabe + arabe + "5", kEchoue},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    SeparateurDecimal = arabe;
    std::optional<Extended> lu;
    try {
      lu = LireNombre(c.texte);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'" + c.texte + "' n'est pas une valeur en virgule flottante correcte");
    }
    SeparateurDecimal = '.';
    EXPECT_EQ(lu, c.valeur);
  }
}

TEST(LireNombre, MinusZeroIsANegativeZero) {
  EXPECT_EQ(lire("-0", ','), ext::neg(kZero));
  EXPECT_EQ(lire("-0", ','), D(-0.0));
}

TEST(LireNombre, ExponentLimits) {
  EXPECT_EQ(lire("1E500", '.'), k1E500);
  EXPECT_EQ(lire("1E0500", '.'), k1E500);
  EXPECT_EQ(lire("1E4932", '.'), k1E4932);
  EXPECT_EQ(lire("1E4933", '.'), kEchoue);
  EXPECT_EQ(lire("1E4999", '.'), kEchoue);
  EXPECT_EQ(lire("1E-4999", '.'), kZero);
  EXPECT_EQ(lire("1E-5000", '.'), kEchoue);
  EXPECT_EQ(lire("0E4999", '.'), kZero);
}

TEST(LireNombre, EveryDigitCounts) {
  const auto v = lire("12345678901234567890123", '.');
  ASSERT_TRUE(v);
  EXPECT_EQ(ext::store(*v), 1.2345678901234568e22);
}

TEST(LireNombre, AccumulatorOverflowFailsEvenWhenTheNumberIsSmall) {
  const std::string un_virgule = "1,";
  EXPECT_EQ(lire(un_virgule + std::string(4932, '0'), ','), D(1));
  EXPECT_EQ(lire(un_virgule + std::string(4933, '0'), ','), kEchoue);
}

TEST(LireNombre, ScaleBeyondTheTablesGivesZero) {
  // More than 5119 places after the separator: the tables cannot reach.
  EXPECT_EQ(lire("-0," + std::string(6000, '0') + "1", ','), ext::neg(kZero));
}

TEST(LireNombre, ScalingIsByTheRoundedTableEntriesNotToTheNearest) {
  // 1E33 is 10 x (the entry nearest 10^32): one unit above the nearest,
  // C5371912364CE305 x 2^46; 1E-30 one unit below the nearest,
  // A2425FF75E14FC32 x 2^-163.
  EXPECT_EQ(lire("1E33", '.'), (Extended{0xC5371912364CE306, 16383 + 63 + 46}));
  EXPECT_EQ(lire("1E-30", '.'), (Extended{0xA2425FF75E14FC31, 16383 + 63 - 163}));
  // 1E126 is the nearest extended value; as a double it is one unit above the
  // double nearest to 10^126.
  EXPECT_EQ(lire("1E126", '.'), k1E126);
  EXPECT_EQ(ext::store(*lire("1E126", '.')), 1.0000000000000001e126);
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
  EXPECT_EQ(lire("0," + std::string(999998, '0'), ','), kZero);
}

}  // namespace
