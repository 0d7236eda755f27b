// The extended layer: operand order, the errors the flags give, stores.
#include "extended.h"

#include <gtest/gtest.h>

#include <limits>

#include "erreurs.h"

namespace {

Extended E(long double v) {
  return {v};
}

TEST(Extended, CheckedOperationsKeepTheirOperandOrder) {
  EXPECT_EQ(ext::checked_sub(E(6), E(2)).value, 4);
  EXPECT_EQ(ext::checked_div(E(6), E(2)).value, 3);
  EXPECT_EQ(ext::checked_add(E(6), E(2)).value, 8);
  EXPECT_EQ(ext::checked_mul(E(6), E(2)).value, 12);
}

TEST(Extended, FlagsBecomeErrors) {
  const long double max = std::numeric_limits<long double>::max();
  EXPECT_THROW(ext::checked_div(E(1.3L), E(0)), EZeroDivide);
  EXPECT_THROW(ext::checked_div(E(-1), E(-0.0L)), EZeroDivide);
  EXPECT_THROW(ext::checked_div(E(0), E(0)), EInvalidOp);
  EXPECT_THROW(ext::checked_mul(E(max), E(2)), EOverflow);
  EXPECT_THROW(ext::checked_add(E(max), E(max)), EOverflow);
  EXPECT_THROW(ext::store(E(1e309L)), EOverflow);
  EXPECT_THROW(ext::store(E(-1e309L)), EOverflow);
  EXPECT_THROW(ext::checked_sub(E(std::numeric_limits<long double>::infinity()),
                                E(std::numeric_limits<long double>::infinity())),
               EInvalidOp);
}

TEST(Extended, SilentOutcomes) {
  // Inexact, underflow and denormal results are no error.
  EXPECT_EQ(ext::store(E(0.1L)), 0.1);
  EXPECT_EQ(ext::store(E(1e-320L)), 1e-320);
  EXPECT_EQ(ext::store(E(1e-330L)), 0);
  EXPECT_EQ(ext::checked_div(E(std::numeric_limits<long double>::min()), E(4)).value,
            std::numeric_limits<long double>::min() / 4);
  // The largest double survives; a hair above its rounding limit does not.
  EXPECT_EQ(ext::store(E(std::numeric_limits<double>::max())), std::numeric_limits<double>::max());
  EXPECT_EQ(ext::store(E(1.7976931348623158e308L)), std::numeric_limits<double>::max());
  EXPECT_THROW(ext::store(E(1.7976931348623159e308L)), EOverflow);
}

TEST(Extended, StoreRoundsToNearestEven) {
  // 1 + 2^-53 lies halfway between 1 and the next double: ties to even.
  EXPECT_EQ(ext::store(E(1.0L + 0x1p-53L)), 1.0);
  EXPECT_EQ(ext::store(E(1.0L + 0x1p-52L + 0x1p-53L)), 1.0 + 0x1p-51);
}

TEST(Extended, ErrorsLeaveNoFlagPending) {
  ext::reset_unit();
  EXPECT_THROW(ext::checked_div(E(1), E(0)), EZeroDivide);
  // Later operations start clean: the next one decides on its own flags.
  EXPECT_EQ(ext::checked_add(E(1), E(2)).value, 3);
  EXPECT_EQ(ext::control_word(), 0x037F);
}

TEST(Extended, ScopedWorkingStateRestoresTheCallersControlWord) {
  ext::reset_unit();
  const std::uint16_t single_precision = 0x007F;
  asm volatile("fldcw %0" : : "m"(single_precision));
  {
    ext::ScopedWorkingState etat;
    EXPECT_EQ(ext::control_word(), 0x037F);
    EXPECT_NE(ext::div(E(1), E(3)).value, static_cast<float>(1.0L / 3));
  }
  EXPECT_EQ(ext::control_word(), single_precision);
  ext::reset_unit();
}

TEST(Extended, RoundToIntegerTiesToEven) {
  const struct {
    long double x, r;
  } cas[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-2.5L, -2}, {2.4999L, 2}, {1e18L + 0.5L, 1e18L}};
  for (auto c : cas) EXPECT_EQ(ext::round_to_integer(E(c.x)).value, c.r) << double(c.x);
}

TEST(Extended, BitsRoundTrip) {
  const Extended x = ext::from_bits(0xC5371912364CE306ULL, 16383 + 63 + 46);
  EXPECT_EQ(ext::significand_bits(x), 0xC5371912364CE306ULL);
  EXPECT_EQ(ext::biased_exponent(x), 16383 + 63 + 46);
  EXPECT_FALSE(ext::is_negative(x));
  EXPECT_TRUE(ext::is_negative(ext::neg(x)));
}

}  // namespace

namespace {

// The software scaling gives what the unit gives for the same operation.
TEST(Extended, ScaleExactIsTheUnitsCorrectlyRoundedOperation) {
  std::uint64_t graine = 0x9E3779B97F4A7C15ULL;
  auto suivant = [&] {
    graine ^= graine << 13, graine ^= graine >> 7, graine ^= graine << 17;
    return graine;
  };
  const std::uint64_t bords[] = {1,
                                 9,
                                 10,
                                 12,
                                 0xFFFFFFFFFFFFFFFFULL,
                                 0x8000000000000000ULL,
                                 0x8000000000000001ULL,
                                 18446744073709551615ULL / 10};
  for (int q = -27; q <= 27; ++q) {
    long double puissance = 1;
    for (int i = 0; i < (q < 0 ? -q : q); ++i) puissance *= 10;
    auto attendu = [&](std::uint64_t n) {
      return q < 0 ? static_cast<long double>(n) / puissance
                   : static_cast<long double>(n) * puissance;
    };
    for (std::uint64_t n : bords)
      EXPECT_EQ(ext::scale_exact(n, q).value, attendu(n)) << n << " " << q;
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t n = suivant() >> (suivant() % 64);
      ASSERT_EQ(ext::scale_exact(n, q).value, attendu(n)) << n << " " << q;
    }
  }
  EXPECT_EQ(ext::scale_exact(0, -5).value, 0);
  EXPECT_FALSE(ext::is_negative(ext::scale_exact(0, 5)));
}

TEST(Extended, ScaleExactRaisesNoFlag) {
  ext::reset_unit();
  ext::scale_exact(12, -1);
  EXPECT_EQ(ext::pending_flags(), 0);
}

}  // namespace
