// The decimal form of stage one, and the digit writing of the texts. The
// digits themselves are the layer's decimal_digits, which the differential
// tests (tests/reference) compare across the software layer, the unit and
// MPFR.
#include "forme_decimale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ecrire_chiffres.h"
#include "print_extended.h"

namespace {

TEST(DixHuitChiffres, TheFormOfTheLayersDigits) {
  struct Cas {
    Extended x;
    bool negatif;
    int k;
    std::uint64_t chiffres;
  };
  const Cas cas[] = {
      {ext::from_double(9.8), false, 1, 980000000000000071},
      {ext::from_double(-0.05), true, -1, 500000000000000028},
      {{0xDE0B6B3A76400000, 0x403A}, false, 19, 100000000000000000},     // 10^18: one step down
      {{0x8000000000000000, 0x0001}, false, -4931, 336210314311209351},  // the smallest normal
  };
  for (const Cas& c : cas) {
    const FormeDecimale forme = DixHuitChiffres(c.x);
    EXPECT_EQ(forme.negatif, c.negatif) << ::testing::PrintToString(c.x);
    EXPECT_EQ(forme.k, c.k) << ::testing::PrintToString(c.x);
    EXPECT_EQ(forme.nombre, 18) << ::testing::PrintToString(c.x);
    EXPECT_EQ(forme.chiffres, c.chiffres) << ::testing::PrintToString(c.x);
  }
}

TEST(DixHuitChiffres, NoDigitsForAnythingButANormalNumber) {
  const Extended autres[] = {
      {0, 0x0000},                   // +0
      {0, 0x8000},                   // -0: not negative either
      {1, 0x0000},                   // a denormal
      {0x8000000000000000, 0x0000},  // a pseudo-denormal
      {0x4000000000000000, 0x3FFF},  // an unnormal
      {0x8000000000000000, 0x7FFF},  // infinity
      {0xC000000000000000, 0x7FFF},  // a NaN
  };
  for (Extended x : autres) {
    const FormeDecimale forme = DixHuitChiffres(x);
    EXPECT_TRUE(forme.vide()) << ::testing::PrintToString(x);
    EXPECT_FALSE(forme.negatif) << ::testing::PrintToString(x);
    EXPECT_EQ(forme.k, 0) << ::testing::PrintToString(x);
  }
}

// Every count of digits, the leading zeros included, against printf.
TEST(EcrireChiffres, WritesExactlyTheDigitsAsked) {
  std::mt19937_64 aleas(8);
  for (int nombre = 0; nombre <= 18; ++nombre) {
    const std::uint64_t limite = kPuissancesDix.puissance[nombre];
    for (int i = 0; i < 3000; ++i) {
      std::uint64_t v = aleas() % limite;
      if (i < 10)
        v = i < 5 ? static_cast<std::uint64_t>(i) : limite - static_cast<std::uint64_t>(i - 4);
      char attendu[24], ecrit[24];
      std::snprintf(attendu, sizeof attendu, "%0*llu", nombre, static_cast<unsigned long long>(v));
      if (nombre == 0) attendu[0] = '\0';
      std::memset(ecrit, 'x', sizeof ecrit);
      char* const fin = EcrireChiffres(ecrit, v, nombre);
      ASSERT_EQ(fin, ecrit + nombre);
      ASSERT_EQ(std::string(ecrit, fin), attendu) << v;
      ASSERT_EQ(ecrit[nombre], 'x') << "written past the digits";
    }
  }
}

// Every count of trailing zeros, on digits of every length, against
// division by ten one step at a time.
TEST(SansZerosFinaux, DropsEveryTrailingZeroAndNoOtherDigit) {
  std::mt19937_64 aleas(18);
  for (int nombre = 1; nombre <= 18; ++nombre) {
    for (int zeros = 0; zeros < nombre; ++zeros) {
      for (int i = 0; i < 2000; ++i) {
        const std::uint64_t tete_min = kPuissancesDix.puissance[nombre - zeros - 1];
        std::uint64_t tete = tete_min + aleas() % (9 * tete_min);
        if (i % 2 == 0 && tete % 10 == 0) ++tete;  // often a last digit that is not 0
        FormeDecimale forme;
        forme.nombre = nombre;
        forme.chiffres = tete * kPuissancesDix.puissance[zeros];
        std::uint64_t attendu = forme.chiffres;
        int reste = nombre;
        while (attendu % 10 == 0) attendu /= 10, --reste;
        SansZerosFinaux(forme);
        ASSERT_EQ(forme.chiffres, attendu) << nombre << " digits, " << zeros << " zeros";
        ASSERT_EQ(forme.nombre, reste) << nombre << " digits, " << zeros << " zeros";
      }
    }
  }
  FormeDecimale zero;
  zero.nombre = 3;
  SansZerosFinaux(zero);
  EXPECT_TRUE(zero.vide());
}

}  // namespace
