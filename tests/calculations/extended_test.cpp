// The shipped extended layer: operand order, the errors of the checked
// forms, stores, rounding to an integer, exact scaling. Operands and results
// are exact bit patterns or doubles.
#include "extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "erreurs.h"
#include "print_extended.h"
#include "puissances_dix_tables.h"
#include "wide_arithmetic.h"

namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr std::uint16_t kOne = 0x3FFF;  // the biased exponent of 1

Extended E(double d) {
  return ext::from_double(d);
}
constexpr Extended kMax{kOnes, 0x7FFE};
constexpr Extended kInfinity{kTop, 0x7FFF};
constexpr Extended kSmallestNormal{kTop, 1};

// Seeded operands, the same on every run.
struct Xorshift {
  std::uint64_t graine;
  std::uint64_t operator()() {
    graine ^= graine << 13, graine ^= graine >> 7, graine ^= graine << 17;
    return graine;
  }
};

TEST(Extended, CheckedOperationsKeepTheirOperandOrder) {
  EXPECT_EQ(ext::checked_sub(E(6), E(2)), E(4));
  EXPECT_EQ(ext::checked_div(E(6), E(2)), E(3));
  EXPECT_EQ(ext::checked_add(E(6), E(2)), E(8));
  EXPECT_EQ(ext::checked_mul(E(6), E(2)), E(12));
}

TEST(Extended, FlagsBecomeErrors) {
  const Extended big{kTop, kOne + 1100};  // 2^1100, beyond the double range
  EXPECT_THROW(ext::checked_div(E(1.3), E(0)), EZeroDivide);
  EXPECT_THROW(ext::checked_div(E(-1), E(-0.0)), EZeroDivide);
  EXPECT_THROW(ext::checked_div(E(0), E(0)), EInvalidOp);
  EXPECT_THROW(ext::checked_mul(kMax, E(2)), EOverflow);
  EXPECT_THROW(ext::checked_add(kMax, kMax), EOverflow);
  EXPECT_THROW(ext::store(big), EOverflow);
  EXPECT_THROW(ext::store(ext::neg(big)), EOverflow);
  EXPECT_THROW(ext::checked_sub(kInfinity, kInfinity), EInvalidOp);
  EXPECT_THROW(ext::checked_add(Extended{kTop >> 1, kOne}, E(1)), EInvalidOp);  // an unnormal
  EXPECT_THROW(ext::store(Extended{kTop | 1, 0x7FFF}), EInvalidOp);             // a signalling NaN
}

TEST(Extended, QuietOperationsGiveTheUnitsMaskedResults) {
  EXPECT_EQ(ext::mul(kMax, E(2)), kInfinity);
  EXPECT_EQ(ext::div(E(-1), E(0)), ext::neg(kInfinity));
  EXPECT_EQ(ext::div(E(0), E(0)), extended_format::default_nan());
  EXPECT_EQ(ext::sub(E(1.5), E(1.5)), E(0));  // x - x is +0
  EXPECT_EQ(ext::add(E(-0.0), E(-0.0)), E(-0.0));
  // 1 + 2^-64 is a tie: to even; 1 + 3 x 2^-65 rounds up.
  EXPECT_EQ(ext::add(E(1), Extended{kTop, kOne - 64}), E(1));
  EXPECT_EQ(ext::add(E(1), Extended{0xC000000000000000, kOne - 64}), (Extended{kTop | 1, kOne}));
}

// NaNs pass through as the unit passes them (the MPFR layer gives every NaN
// result as the default NaN, without payload).
#if !defined(CHARGEUR_ARITHMETIC_MPFR)
TEST(Extended, NaNsPassAsTheUnitPassesThem) {
  const Extended quiet5{0xC000000000000005, 0x7FFF}, quiet7{0xC000000000000007, 0x7FFF};
  const Extended signalling7{0x8000000000000007, 0x7FFF};
  const Extended unnormal{0x4000000000000000, kOne};
  const struct {
    Extended a, b, r;
  } cas[] = {
      {quiet5, E(1), quiet5},
      {E(1), ext::neg(quiet5), ext::neg(quiet5)},
      {signalling7, E(1), quiet7},                         // quieted
      {quiet5, signalling7, quiet5},                       // quiet beats signalling
      {quiet5, quiet7, quiet7},                            // the larger significand
      {ext::neg(quiet5), quiet5, quiet5},                  // a tie: the positive one
      {unnormal, quiet5, extended_format::default_nan()},  // an invalid encoding
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ext::add(c.a, c.b), c.r);
    EXPECT_EQ(ext::sub(c.a, c.b), c.r);
    EXPECT_EQ(ext::mul(c.a, c.b), c.r);
    EXPECT_EQ(ext::div(c.b, c.a), c.r);
  }
  EXPECT_EQ(ext::add(kInfinity, ext::neg(kInfinity)), extended_format::default_nan());
  EXPECT_EQ(ext::checked_mul(quiet5, E(2)), quiet5);  // a quiet NaN raises nothing
  EXPECT_THROW(ext::checked_mul(signalling7, E(2)), EInvalidOp);
  EXPECT_EQ(ext::round_to_integer(signalling7), quiet7);
  EXPECT_TRUE(std::isnan(ext::store(quiet5)));
}
#endif

TEST(Extended, SilentOutcomes) {
  // Inexact, underflow and denormal results are no error.
  EXPECT_EQ(ext::store(Extended{0xCCCCCCCCCCCCCCCD, kOne - 4}), 0.1);
  EXPECT_EQ(ext::store(ext::div(E(1e-300), E(1e20))), 1e-320);
  EXPECT_EQ(ext::store(ext::div(E(1e-300), E(1e30))), 0);
  // The smallest normal divided by 4: a denormal, its bits shifted.
  EXPECT_EQ(ext::checked_div(kSmallestNormal, E(4)), (Extended{kTop >> 2, 0}));
  // The largest double survives; the halfway point above it does not.
  const double max = std::numeric_limits<double>::max();
  EXPECT_EQ(ext::store(E(max)), max);
  EXPECT_EQ(ext::store(Extended{0xFFFFFFFFFFFFFBFF, kOne + 1023}), max);
  EXPECT_THROW(ext::store(Extended{0xFFFFFFFFFFFFFC00, kOne + 1023}), EOverflow);
}

TEST(Extended, StoreRoundsToNearestEven) {
  // 1 + 2^-53 lies halfway between 1 and the next double: ties to even.
  EXPECT_EQ(ext::store(Extended{kTop | (kTop >> 53), kOne}), 1.0);
  EXPECT_EQ(ext::store(Extended{kTop | (kTop >> 52) | (kTop >> 53), kOne}), 1.0 + 0x1p-51);
  // Among the subnormal doubles: half the smallest is a tie to 0, 3/2 of it a
  // tie to 2 units; just below the smallest normal rounds up to it.
  EXPECT_EQ(ext::store(Extended{kTop, kOne - 1075}), 0.0);
  EXPECT_EQ(ext::store(Extended{kTop | 1, kOne - 1075}), 0x1p-1074);
  EXPECT_EQ(ext::store(Extended{0xC000000000000000, kOne - 1074}), 0x1p-1073);
  EXPECT_EQ(ext::store(Extended{kOnes, kOne - 1023}), 0x1p-1022);
}

TEST(Extended, RoundToIntegerTiesToEven) {
  const struct {
    double x, r;
  } cas[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.4999, 2}, {0.75, 1}, {-0.25, -0.0}};
  for (auto c : cas) EXPECT_EQ(ext::round_to_integer(E(c.x)), E(c.r)) << c.x;
  // 10^18 + 1/2 is exact in extended: a tie, to the even 10^18.
  const Extended tie = ext::add(ext::from_integer(1000000000000000000), E(0.5));
  EXPECT_EQ(ext::round_to_integer(tie), ext::from_integer(1000000000000000000));
}

// A divisor known in advance divides as the divisor itself, whatever the
// operands: normal, denormal, zero, infinite, NaN.
TEST(Extended, DivisorsKnownInAdvanceDivideAsTheDivisor) {
  Xorshift suivant{0x2545F4914F6CDD1DULL};
  auto valeur = [&] {
    const std::uint64_t bits = suivant();
    const int champ = static_cast<int>(bits % 4) == 0 ? static_cast<int>(bits >> 50) % 3 * 0x3FFF
                                                      : static_cast<int>(bits >> 48) & 0x7FFF;
    return Extended{suivant() | ((bits & 8) ? 0 : kTop), static_cast<std::uint16_t>(champ)};
  };
  for (int i = 0; i < 100000; ++i) {
    const Extended a = valeur(), b = valeur();
    ASSERT_EQ(ext::div(a, ext::make_divisor(b)), ext::div(a, b)) << i;
  }
  EXPECT_EQ(ext::div(E(1), ext::make_divisor(E(3))), (Extended{0xAAAAAAAAAAAAAAAB, kOne - 2}));
}

TEST(Extended, BitsRoundTrip) {
  const Extended x = ext::from_bits(0xC5371912364CE306ULL, 16383 + 63 + 46);
  EXPECT_EQ(ext::significand_bits(x), 0xC5371912364CE306ULL);
  EXPECT_EQ(ext::biased_exponent(x), 16383 + 63 + 46);
  EXPECT_FALSE(ext::is_negative(x));
  EXPECT_TRUE(ext::is_negative(ext::neg(x)));
}

// scale_exact is one rounded operation with the exact power: the product or
// quotient that mul or div gives for the same exact operands.
TEST(Extended, ScaleExactIsOneCorrectlyRoundedOperation) {
  Xorshift suivant{0x9E3779B97F4A7C15ULL};
  const std::uint64_t bords[] = {1,
                                 9,
                                 10,
                                 12,
                                 0xFFFFFFFFFFFFFFFFULL,
                                 0x8000000000000000ULL,
                                 0x8000000000000001ULL,
                                 18446744073709551615ULL / 10};
  for (int q = -27; q <= 27; ++q) {
    std::uint64_t cinq = 1;  // 5^|q|
    for (int i = 0; i < (q < 0 ? -q : q); ++i) cinq *= 5;
    Extended puissance = ext::from_integer(cinq);  // 10^|q| = 5^|q| x 2^|q|, exactly
    puissance.sign_exponent =
        static_cast<std::uint16_t>(puissance.sign_exponent + (q < 0 ? -q : q));
    auto attendu = [&](std::uint64_t n) {
      return q < 0 ? ext::div(ext::from_integer(n), puissance)
                   : ext::mul(ext::from_integer(n), puissance);
    };
    for (std::uint64_t n : bords) EXPECT_EQ(ext::scale_exact(n, q), attendu(n)) << n << " " << q;
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t n = suivant() >> (suivant() % 64);
      ASSERT_EQ(ext::scale_exact(n, q), attendu(n)) << n << " " << q;
    }
  }
  EXPECT_EQ(ext::scale_exact(0, -5), E(0));
  EXPECT_EQ(ext::scale_exact(0, 5), E(0));
  // 12 / 10 is the extended value nearest to 1.2.
  EXPECT_EQ(ext::scale_exact(12, -1), (Extended{0x999999999999999A, kOne}));
}

// scale_integer is PuissanceDix of the integer itself, whichever road it takes:
// every scale, the steps up and down, those the tables' inverses leave in
// doubt and those beyond the normal range.
TEST(Extended, ScaleIntegerIsTheScalingOfTheInteger) {
  Xorshift suivant{0xD1B54A32D192ED03ULL};
  const std::uint64_t bords[] = {0,
                                 1,
                                 7,
                                 73,
                                 0xFFFFFFFFFFFFFFFFULL,
                                 0x8000000000000000ULL,
                                 22250738585072014ULL,
                                 17976931348623157ULL};
  for (int q = -5119; q <= 5119; ++q) {
    for (std::uint64_t n : bords)
      EXPECT_EQ(ext::scale_integer(n, q), ext::scale_by_power_of_ten(ext::from_integer(n), q))
          << n << " " << q;
    for (int i = 0; i < 8; ++i) {
      const std::uint64_t n = suivant() >> (suivant() % 64);
      ASSERT_EQ(ext::scale_integer(n, q), ext::scale_by_power_of_ten(ext::from_integer(n), q))
          << n << " " << q;
    }
  }
}

// a x b modulo d, for a and b below d.
std::uint64_t produit_modulo(std::uint64_t a, std::uint64_t b, std::uint64_t d) {
  const wide::U128 p = wide::multiply_wide(a, b);
  std::uint64_t reste = 0;
  wide::divide_wide(p.hi, p.lo, d, reste);
  return reste;
}

// Significands a whose quotient by d, a x 2^127 / d (or a x 2^128 / d, a
// place further, for a below d), lies within a few units of 2^-64 of half a
// unit of its 64th bit: a x 2^e modulo d is then d / 2 or next to it, and a
// is that residue times the inverse of 2^e modulo d (d odd). Those are the
// quotients that a product by an inverse of d cannot decide.
std::vector<std::uint64_t> quotients_au_doute(std::uint64_t d) {
  std::vector<std::uint64_t> a;
  if (d % 2 == 0) return a;
  const std::uint64_t demi_inverse = d / 2 + 1;  // the inverse of 2 modulo d
  std::uint64_t inverse = 1;                     // of 2^e modulo d
  for (int e = 1; e <= 64; ++e) {
    inverse = produit_modulo(inverse, demi_inverse, d);
    if (e < 63) continue;
    for (std::uint64_t r = d / 2 - 4; r <= d / 2 + 2; ++r) {
      const std::uint64_t x = produit_modulo(r % d, inverse, d);
      if (x >> 63) a.push_back(x);
      if (!(x >> 63) && ((x + d) >> 63) && x + d > x) a.push_back(x + d);
    }
  }
  return a;
}

// The second and third tables' entries are rounded, so a step down by one
// of them may be a quotient that the product by the entry's inverse leaves in
// doubt: scale_integer still gives PuissanceDix of the integer there.
TEST(Extended, ScaleIntegerDecidesTheQuotientsInDoubt) {
  int cas = 0;
  auto verifier = [&](const Extended& entree, int q) {
    for (std::uint64_t n : quotients_au_doute(entree.significand)) {
      ++cas;
      EXPECT_EQ(ext::scale_integer(n, q), ext::scale_by_power_of_ten(ext::from_integer(n), q))
          << n << " " << q;
    }
  };
  for (int k = 1; k <= 15; ++k) verifier(puissances_dix::kDeuxieme[k - 1], -32 * k);
  for (int k = 1; k <= 9; ++k) verifier(puissances_dix::kTroisieme[k - 1], -512 * k);
  EXPECT_GT(cas, 0);
}

}  // namespace
