// 128-bit products and quotients: the 32-bit-halves forms and the division
// by a reciprocal against schoolbook identities, on edge and random operands.
#include "wide_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using wide::U128;

constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// hi:lo + c, for checking q x d + r == n.
U128 plus(U128 x, std::uint64_t c) {
  x.lo += c;
  // Unsigned addition wraps, so a sum below c means a carry out of lo: with lo = kOnes and c = 1,
  // lo becomes 0 and hi goes up by one.
  if (x.lo < c) ++x.hi;
  return x;
}
bool same(U128 a, U128 b) {
  return a.hi == b.hi && a.lo == b.lo;
}

std::vector<std::uint64_t> edges() {
  return {0,
          1,
          2,
          3,
          5,
          10,
          0xFFFFFFFF,
          0x100000000,
          0x100000001,
          kTop - 1,
          kTop,
          kTop + 1,
          kOnes - 1,
          kOnes,
          0xCECB8F27F4200F3A,
          0xAAAAAAAAAAAAAAAB};
}

// The edges, then `count` seeded values of every length.
std::vector<std::uint64_t> operands(unsigned seed, int count) {
  std::mt19937_64 rng(seed);
  std::vector<std::uint64_t> values = edges();
  // The shift stays within 0 to 63, since shifting a 64-bit value by 64 is undefined.
  for (int i = 0; i < count; ++i) values.push_back(rng() >> (rng() % 64));
  return values;
}

TEST(WideArithmetic, DoublingInWordsIsTheDoubling) {
  const std::vector<std::uint64_t> values = operands(11, 100);
  for (std::uint64_t hi : values) {
    for (std::uint64_t lo : values) {
      const U128 words = wide::doubled_in_words({hi, lo});
      ASSERT_TRUE(same(words, wide::doubled({hi, lo}))) << hi << ":" << lo;
      ASSERT_EQ(words.lo, lo << 1);
      // hi * 2 drops its top bit, so the result is modulo 2^128; the top bit of lo moves into bit
      // 0 of hi.
      ASSERT_EQ(words.hi, hi * 2 + (lo >> 63));
    }
  }
  EXPECT_TRUE(same(wide::doubled({kTop, kTop}), U128{1, 0}));
}

TEST(WideArithmetic, ProductsInHalvesAreTheProducts) {
  const std::vector<std::uint64_t> values = operands(7, 200);
  for (std::uint64_t a : values) {
    for (std::uint64_t b : values) {
      const U128 halves = wide::multiply_wide_halves(a, b);
      ASSERT_TRUE(same(halves, wide::multiply_wide(a, b))) << a << " x " << b;
      // The plain product wraps modulo 2^64, which checks the low word without either wide
      // function.
      ASSERT_EQ(halves.lo, a * b);
    }
  }
  // (2^64 - 1)^2 = (2^64 - 2) x 2^64 + 1.
  EXPECT_TRUE(same(wide::multiply_wide_halves(kOnes, kOnes), U128{kOnes - 1, 1}));
}

// q x d + r = n and r < d, for every way of dividing.
TEST(WideArithmetic, QuotientsAndRemaindersAgree) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t d = rng() >> (rng() % 64);
    // The shift can leave zero, and hi is reduced modulo d below.
    if (d == 0) d = 1;
    if (i % 3 == 0) d |= kTop;
    // Keeping hi below d makes the quotient fit in 64 bits.
    const std::uint64_t hi = (rng() >> (rng() % 64)) % d, lo = i % 7 == 0 ? kOnes : rng();
    std::uint64_t r_halves = 0, r = 0;
    const std::uint64_t q_halves = wide::divide_wide_halves(hi, lo, d, r_halves);
    const std::uint64_t q = wide::divide_wide(hi, lo, d, r);
    ASSERT_EQ(q_halves, q) << hi << ":" << lo << " / " << d;
    ASSERT_EQ(r_halves, r);
    ASSERT_LT(r, d);
    // With r < d, this identity admits one q and one r only, so it proves the quotient without a
    // second division.
    ASSERT_TRUE(same(plus(wide::multiply_wide(q, d), r), U128{hi, lo}));
    // The reciprocal form is tried only on divisors with their top bit set, which the forcing
    // above makes frequent.
    if (d & kTop) {
      std::uint64_t r_reciprocal = 0;
      ASSERT_EQ(wide::divide_by_reciprocal(hi, lo, d, wide::reciprocal(d), r_reciprocal), q);
      ASSERT_EQ(r_reciprocal, r);
    }
  }
  std::uint64_t r = 0;
  EXPECT_EQ(wide::divide_wide_halves(1, 0, 3, r), 6148914691236517205u);
  EXPECT_EQ(r, 1u);
  // 2^64 = 1 x (2^63 + 1) + (2^63 - 1).
  EXPECT_EQ(wide::divide_by_reciprocal(1, 0, kTop + 1, wide::reciprocal(kTop + 1), r), 1u);
  EXPECT_EQ(r, kTop - 1);
  // hi = d - 1 is the largest high word allowed, and gives the largest quotient.
  EXPECT_EQ(wide::divide_wide_halves(kOnes - 1, kOnes, kOnes, r), kOnes);
  EXPECT_EQ(r, kOnes - 1);
}

}  // namespace
