// Entry texts to extended values, with both usual separators.
#include "lire_nombre.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "erreurs.h"
#include "print_extended.h"
#include "puissance_dix.h"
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

// What the text of n x 10^q must read as, by the layer's plain operations:
// one product or quotient of the exact integer and the exact power up to
// 10^27, the tables' steps beyond, as LireNombre's contract has it.
Extended attendu(std::uint64_t n, int q, bool negatif) {
  Extended v;
  if (q >= -27 && q <= 27) {
    const int m = q < 0 ? -q : q;
    std::uint64_t cinq = 1;
    for (int i = 0; i < m; ++i) cinq *= 5;
    Extended puissance = ext::from_integer(cinq);  // 10^m = 5^m x 2^m, exactly
    puissance.sign_exponent = static_cast<std::uint16_t>(puissance.sign_exponent + m);
    v = q < 0 ? ext::div(ext::from_integer(n), puissance)
              : ext::mul(ext::from_integer(n), puissance);
  } else {
    v = PuissanceDix(ext::from_integer(n), q);
  }
  return negatif ? ext::neg(v) : v;
}

// Where a faster road could round otherwise than the exact one: integers at
// the ends of 19 digits and of 2^64, quotients by 10^27 a unit or two of
// 2^-64 below or above half a unit (which a product by an inverse of 10^27
// cannot tell from half), at every scale up to 10^+-30 (past 10^+-27 the
// tables take over), written with an exponent, with the separator among the
// digits, or both; runs of digits that end at, before or after an eighth
// byte; the separator of two bytes.
TEST(LireNombre, EdgesOfTheFastRoadsAgainstThePlainOperations) {
  const std::uint64_t entiers[] = {1,
                                   9,
                                   12,
                                   9007199254740993ULL,
                                   1844674407370955161ULL,
                                   9999999999999999999ULL,
                                   18446744073709551615ULL,
                                   8930413224313367611ULL,
                                   7501998056899958820ULL,
                                   5970747969534288639ULL,
                                   17860826448626735222ULL,
                                   16329576361261065041ULL,
                                   13421328566458116764ULL,
                                   10461663311679037792ULL,
                                   12345678,
                                   123456789,
                                   1234567890123456ULL,
                                   12345678901234567ULL};
  for (const std::uint64_t n : entiers) {
    const std::string chiffres = std::to_string(n);
    for (int q = -30; q <= 30; ++q) {
      const std::string texte = chiffres + "E" + std::to_string(q);
      EXPECT_EQ(lire(texte, '.'), attendu(n, q, false)) << texte;
      EXPECT_EQ(lire("-" + texte, '.'), attendu(n, q, true)) << "-" << texte;
    }
    for (std::size_t k = 0; k <= chiffres.size(); ++k) {
      const int decimales = static_cast<int>(chiffres.size() - k);
      const std::string place = chiffres.substr(0, k) + "," + chiffres.substr(k);
      EXPECT_EQ(lire(place, ','), attendu(n, -decimales, false)) << place;
      EXPECT_EQ(lire(place + "E-27", ','), attendu(n, -decimales - 27, false)) << place;
      EXPECT_EQ(lire(place + "e3", ','), attendu(n, 3 - decimales, false)) << place;
    }
  }
  // Eight bytes exactly, seven, nine, sixteen: the last ones read from the end.
  EXPECT_EQ(lire("12345678", '.'), attendu(12345678, 0, false));
  EXPECT_EQ(lire("1234567.", '.'), attendu(1234567, 0, false));
  EXPECT_EQ(lire(".1234567", '.'), attendu(1234567, -7, false));
  EXPECT_EQ(lire("1234.567", '.'), attendu(1234567, -3, false));
  EXPECT_EQ(lire("1234567E", '.'), attendu(1234567, 0, false));
  EXPECT_EQ(lire("123456789", '.'), attendu(123456789, 0, false));
  EXPECT_EQ(lire("12345678.", '.'), attendu(12345678, 0, false));
  EXPECT_EQ(lire("1234567890123456", '.'), attendu(1234567890123456ULL, 0, false));
  EXPECT_EQ(lire("123456789012345.", '.'), attendu(123456789012345ULL, 0, false));
  EXPECT_EQ(lire("1234567.89012345", '.'), attendu(123456789012345ULL, -8, false));
  EXPECT_EQ(lire("12345678x", '.'), kEchoue);
  EXPECT_EQ(lire("1234567x", '.'), kEchoue);
  EXPECT_EQ(lire("1234567 ", '.'), attendu(1234567, 0, false));
  EXPECT_EQ(lire("12345678 ", '.'), attendu(12345678, 0, false));
  // Negative zeros, whatever the scale.
  for (const char* zero : {"-0", "-0.0", "-.0", "-0E-28", "-0E400", "-0.0000000000000000000000"})
    EXPECT_EQ(lire(zero, '.'), ext::neg(kZero)) << zero;
  // The separator of two bytes: the full reading, eight bytes or more too.
  const std::string arabe = "\xD9\xAB";
  SeparateurDecimal = arabe;
  EXPECT_EQ(LireNombre("12345678" + arabe + "9"), attendu(123456789, -1, false));
  EXPECT_EQ(LireNombre("1" + arabe + "2345678901234567"),
            attendu(12345678901234567ULL, -16, false));
  EXPECT_EQ(LireNombre("-1234567" + arabe + "8E-27"), attendu(12345678, -28, true));
  SeparateurDecimal = '.';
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
