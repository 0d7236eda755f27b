// The fast road of the texts' digits, held to the exact one (EcrireChiffres,
// byte by byte) and to the 32-bit halves of its shifts.
#include "digit_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ecrire_chiffres.h"

namespace {

using digit_bytes::Bytes16;

constexpr std::uint64_t kPuissances[17] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000};

// The n digits of v by the exact road, then '0' to sixteen characters.
std::string exact(std::uint64_t v, int n) {
  char texte[16];
  EcrireChiffres(texte, v, n);
  for (int i = n; i < 16; ++i) texte[i] = '0';
  return std::string(texte, 16);
}

std::string stored(Bytes16 b) {
  char texte[16];
  digit_bytes::store(texte, b);
  return std::string(texte, 16);
}

// For each count of digits: the smallest and largest numbers of that many
// digits, a hair either side of the middle, and zeros inside.
std::vector<std::uint64_t> cas_de(int n) {
  const std::uint64_t bas = kPuissances[n - 1], haut = kPuissances[n] - 1;
  std::vector<std::uint64_t> v = {bas, haut, bas + 1, haut - 1, (bas + haut) / 2, bas * 5 - 1};
  if (n > 2) v.push_back(bas + 1 + kPuissances[n / 2]);
  return v;
}

TEST(DigitBytes, EveryCountOfDigitsAsTheExactRoadWritesThem) {
  for (int n = 1; n <= 16; ++n) {
    for (std::uint64_t v : cas_de(n))
      EXPECT_EQ(stored(digit_bytes::digits_of(v, n)), exact(v, n)) << v << ", " << n;
  }
}

TEST(DigitBytes, FewerDigitsThanTheNumberHasAreItsLeadingZeros) {
  // digits_of(v, n) with v < 10^n and more digits asked than v has.
  EXPECT_EQ(stored(digit_bytes::digits_of(42, 5)), "0004200000000000");
  EXPECT_EQ(stored(digit_bytes::digits_of(42, 12)), "0000000000420000");
  EXPECT_EQ(stored(digit_bytes::digits_of(7, 16)), "0000000000000007");
}

TEST(DigitBytes, RandomNumbersOfEveryCount) {
  std::mt19937_64 aleas(20261220);
  for (int i = 0; i < 20000; ++i) {
    const int n = 1 + static_cast<int>(aleas() % 16);
    const std::uint64_t v = aleas() % kPuissances[n];
    ASSERT_EQ(stored(digit_bytes::digits_of(v, n)), exact(v, n)) << v << ", " << n;
  }
}

TEST(DigitBytes, EveryNumberOfFourDigits) {
  for (std::uint32_t v = 0; v < 10000; ++v) {
    char texte[4];
    digit_bytes::store_four(texte, digit_bytes::four_digits(v));
    char attendu[4];
    EcrireChiffres(attendu, v, 4);
    ASSERT_EQ(std::string(texte, 4), std::string(attendu, 4)) << v;
  }
}

TEST(DigitBytes, EightDigitsAtTheEdgesOfTheirLanes) {
  // Each lane's division by a multiplication is exact only in its range:
  // the largest value of each lane, alone and with the others.
  for (std::uint32_t v : {0u, 9999u, 10000u, 99990000u, 99999999u, 12345678u, 10001u, 9900u, 99u,
                          100u, 990099u, 50005000u}) {
    char texte[16];
    digit_bytes::store(texte, {digit_bytes::eight_digits(v), 0});
    char attendu[8];
    EcrireChiffres(attendu, v, 8);
    EXPECT_EQ(std::string(texte, 8), std::string(attendu, 8)) << v;
  }
}

TEST(DigitBytes, ShiftsAsTheHalvesDoThem) {
  const Bytes16 motif{0x0706050403020100, 0x0F0E0D0C0B0A0908};
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(digit_bytes::shifted_up(motif, n), digit_bytes::shifted_up_halves(motif, n)) << n;
    EXPECT_EQ(digit_bytes::shifted_down(motif, n), digit_bytes::shifted_down_halves(motif, n)) << n;
  }
  // Byte 3 up by 9 places is byte 12; byte 12 down by 9 is byte 3.
  EXPECT_EQ(digit_bytes::shifted_up_halves(motif, 9).high >> 32 & 0xFF, 3u);
  EXPECT_EQ(digit_bytes::shifted_down_halves(motif, 9).low >> 24 & 0xFF, 12u);
}

TEST(DigitBytes, StoredInTheOrderOfTheText) {
  // Byte i of the words at byte i of memory, whatever the processor's order.
  char texte[16];
  digit_bytes::store(texte, {0x0706050403020100, 0x0908070605040302});
  EXPECT_EQ(std::string(texte, 16), "0123456723456789");
}

}  // namespace
