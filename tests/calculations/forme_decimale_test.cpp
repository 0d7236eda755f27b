// The eighteen digits of the number texts on integers against the same
// steps done by the layer's extended operations: on the x87 and MPFR builds
// of these tests, against the unit and against MPFR.
#include "forme_decimale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "print_extended.h"

namespace {

void ExpectSameForm(Extended x) {
  FormeDecimale sur_entiers;
  ASSERT_TRUE(DixHuitChiffresSurEntiers(x, sur_entiers)) << ::testing::PrintToString(x);
  const FormeDecimale par_operations = DixHuitChiffresParOperations(x);
  EXPECT_EQ(sur_entiers.chiffres, par_operations.chiffres) << ::testing::PrintToString(x);
  EXPECT_EQ(sur_entiers.k, par_operations.k) << ::testing::PrintToString(x);
  EXPECT_EQ(sur_entiers.nombre, par_operations.nombre) << ::testing::PrintToString(x);
  EXPECT_EQ(sur_entiers.negatif, par_operations.negatif) << ::testing::PrintToString(x);
}

TEST(DixHuitChiffresSurEntiers, TakesOnlyNormalValues) {
  const Extended autres[] = {
      {0, 0x0000},                   // +0
      {0, 0x8000},                   // -0
      {1, 0x0000},                   // a denormal
      {0x8000000000000000, 0x0000},  // a pseudo-denormal
      {0x4000000000000000, 0x3FFF},  // an unnormal
      {0x8000000000000000, 0x7FFF},  // infinity
      {0xC000000000000000, 0x7FFF},  // a NaN
  };
  for (Extended x : autres) {
    FormeDecimale forme;
    EXPECT_FALSE(DixHuitChiffresSurEntiers(x, forme)) << ::testing::PrintToString(x);
    EXPECT_TRUE(forme.vide());
  }
}

TEST(DixHuitChiffresSurEntiers, TheFormsOfTheOperations) {
  const Extended cas[] = {
      {0x8000000000000000, 0x0001},  // the smallest normal: the second pass, k lowered
      {0xFFFFFFFFFFFFFFFF, 0x7FFE},  // the largest value: all three tables, dividing
      {0x9CE6A1D3A7BC4E60, 0x3D57},  // about 10^-206, where R falls below 10^17
      {0xDE0B6B3A76400000, 0x403A},  // 10^18 exactly: 19 digits, one step down
      {0xDE0B6B3A763FFFFF, 0x403A},  // a hair below 10^18
      {0x8AC7230489E7FFFF, 0x403E},  // a hair below 10^19
  };
  for (Extended x : cas) ExpectSameForm(x);
}

// Values drawn where the roundings decide: every exponent, doubles, short
// significands (exact products, ties at the 64th bit and at the integer),
// and the neighbours of powers of ten and of halves between 18-digit
// integers.
TEST(DixHuitChiffresSurEntiers, TheFormsOfTheOperationsOnDrawnValues) {
  std::mt19937_64 aleas(20261220);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = aleas();
    const std::uint16_t signe = (aleas() & 1) ? 0x8000 : 0;
    Extended x{};
    switch (i % 5) {
      case 0:  // any normal value
        x = {bits | (std::uint64_t{1} << 63),
             static_cast<std::uint16_t>(signe | (1 + aleas() % 0x7FFE))};
        break;
      case 1: {  // a double
        const double d = std::bit_cast<double>(bits);
        if (d == 0 || !(d - d == 0)) continue;
        x = ext::from_double(d);
        break;
      }
      case 2: {  // few significant bits, near 1
        const int garder = 1 + static_cast<int>(aleas() % 40);
        x = {(bits | (std::uint64_t{1} << 63)) & ~(~std::uint64_t{0} >> garder),
             static_cast<std::uint16_t>(signe | (16383 - 70 + aleas() % 140))};
        break;
      }
      case 3: {  // n + 1/2 for an integer n of 17 to 19 digits, divided by 10^j
        const std::uint64_t n = 100000000000000000ULL + bits % 9000000000000000000ULL;
        const Extended demi = ext::add(ext::from_integer(n), ext::from_double(0.5));
        const int j = static_cast<int>(aleas() % 30);
        x = ext::div(demi, ext::scale_exact(1, j > 27 ? 27 : j));
        break;
      }
      default: {  // a few units away from a power of ten
        Extended p = ext::scale_exact(1, static_cast<int>(aleas() % 28));
        p.sign_exponent = static_cast<std::uint16_t>(p.sign_exponent - 300 + aleas() % 600);
        const std::uint64_t pas = aleas() % 8;
        if ((aleas() & 1) && p.significand + pas > p.significand) {
          p.significand += pas;
        } else if (p.significand - pas >= (std::uint64_t{1} << 63)) {
          p.significand -= pas;
        }
        x = p;
      }
    }
    ExpectSameForm(x);
    if (::testing::Test::HasFailure()) return;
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
