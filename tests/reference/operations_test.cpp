// A layer (ext::, the one this program is built on: software or x87)
// against the MPFR reference (ext_mpfr::), operation by operation: the same
// bits for every result, the same error for every failure, on the values at
// the edges of both formats and on a few million seeded random operands.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "erreurs.h"
#include "extended.h"
#include "extended_mpfr.h"

namespace {

#if defined(CHARGEUR_ARITHMETIC_X87)
constexpr const char* kLayer = "x87";
#else
constexpr const char* kLayer = "soft";
#endif

Extended bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  return ext::from_bits(significand, sign_exponent);
}

bool is_nan(Extended x) {
  return ext::biased_exponent(x) == 0x7FFF && (ext::significand_bits(x) << 1) != 0;
}

std::string hex(Extended x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", ext::sign_exponent_bits(x),
                static_cast<unsigned long long>(ext::significand_bits(x)));
  return text;
}

// What one operation gave: a value (its bits), or the kind of error.
struct Outcome {
  const char* error = "";  // empty when a value came out
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  bool nan = false;

  bool operator==(const Outcome& o) const {
    if (std::string_view(error) != o.error || nan != o.nan) return false;
    return *error != 0 || nan || (significand == o.significand && sign_exponent == o.sign_exponent);
  }
  std::string show() const {
    if (*error) return error;
    if (nan) return "NaN";
    return hex(bits(significand, sign_exponent));
  }
};

Outcome of(Extended x) {
  return {"", ext::significand_bits(x), ext::sign_exponent_bits(x), is_nan(x)};
}
Outcome of(double d) {
  return {"", std::bit_cast<std::uint64_t>(d), 0, d != d};
}
Outcome of(bool b) {
  return {"", b ? 1u : 0u, 0, false};
}
Outcome of(std::uint64_t n) {
  return {"", n, 0, false};
}

template <class F>
Outcome run(F f) {
  try {
    return of(f());
  } catch (const EInvalidOp&) {
    return {"EInvalidOp"};
  } catch (const EZeroDivide&) {
    return {"EZeroDivide"};
  } catch (const EOverflow&) {
    return {"EOverflow"};
  }
}

// Runs every operation of both layers on (a, b) and counts the differences,
// keeping the first few for the report.
class Comparison {
 public:
  void binary(Extended a, Extended b) {
    check("add", a, b, run([&] { return ext::add(a, b); }),
          run([&] { return ext_mpfr::add(a, b); }));
    check("sub", a, b, run([&] { return ext::sub(a, b); }),
          run([&] { return ext_mpfr::sub(a, b); }));
    check("mul", a, b, run([&] { return ext::mul(a, b); }),
          run([&] { return ext_mpfr::mul(a, b); }));
    check("div", a, b, run([&] { return ext::div(a, b); }),
          run([&] { return ext_mpfr::div(a, b); }));
    check("checked_add", a, b, run([&] { return ext::checked_add(a, b); }),
          run([&] { return ext_mpfr::checked_add(a, b); }));
    check("checked_sub", a, b, run([&] { return ext::checked_sub(a, b); }),
          run([&] { return ext_mpfr::checked_sub(a, b); }));
    check("checked_mul", a, b, run([&] { return ext::checked_mul(a, b); }),
          run([&] { return ext_mpfr::checked_mul(a, b); }));
    check("checked_div", a, b, run([&] { return ext::checked_div(a, b); }),
          run([&] { return ext_mpfr::checked_div(a, b); }));
    check("less", a, b, run([&] { return ext::less(a, b); }),
          run([&] { return ext_mpfr::less(a, b); }));
    check("less_equal", a, b, run([&] { return ext::less_equal(a, b); }),
          run([&] { return ext_mpfr::less_equal(a, b); }));
  }

  void unary(Extended a) {
    check("store", a, a, run([&] { return ext::store(a); }),
          run([&] { return ext_mpfr::store(a); }));
    check("round_to_integer", a, a, run([&] { return ext::round_to_integer(a); }),
          run([&] { return ext_mpfr::round_to_integer(a); }));
    check("neg", a, a, run([&] { return ext::neg(a); }), run([&] { return ext_mpfr::neg(a); }));
    check("abs", a, a, run([&] { return ext::abs(a); }), run([&] { return ext_mpfr::abs(a); }));
    check("is_infinite", a, a, run([&] { return ext::is_infinite(a); }),
          run([&] { return ext_mpfr::is_infinite(a); }));
    const Extended r = ext::round_to_integer(ext::abs(a));
    if (!is_nan(r) && ext::less(r, ext::from_integer(~std::uint64_t{0}))) {
      check("to_integer", r, r, run([&] { return ext::to_integer(r); }),
            run([&] { return ext_mpfr::to_integer(r); }));
    }
  }

  void loads(double d, std::uint64_t n) {
    const Extended x = ext::from_integer(n);
    check("from_double", x, x, run([&] { return ext::from_double(d); }),
          run([&] { return ext_mpfr::from_double(d); }));
    check("from_integer", x, x, run([&] { return ext::from_integer(n); }),
          run([&] { return ext_mpfr::from_integer(n); }));
  }

  void scale(std::uint64_t n, int q) {
    const Extended x = ext::from_integer(n);
    // Reported as the operands n and q + 27.
    const Extended p = ext::from_integer(static_cast<std::uint64_t>(q + 27));
    check("scale_exact", x, p, run([&] { return ext::scale_exact(n, q); }),
          run([&] { return ext_mpfr::scale_exact(n, q); }));
  }

  long differences() const { return differences_; }
  long operations() const { return operations_; }
  std::string report() const { return report_; }

 private:
  void check(const char* op, Extended a, Extended b, const Outcome& native,
             const Outcome& reference) {
    ++operations_;
    if (native == reference) return;
    if (++differences_ <= 20) {
      report_ += std::string(op) + "(" + hex(a) + ", " + hex(b) + "): " + kLayer + " " +
                 native.show() + ", MPFR " + reference.show() + "\n";
    }
  }

  long differences_ = 0;
  long operations_ = 0;
  std::string report_;
};

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr std::uint16_t kOne = 0x3FFF;  // biased exponent of 1

// The edges: zeros, denormals and pseudo-denormals, the smallest and largest
// normals, the double's limits and the halfway points beside them, integers
// near 2^63 and 2^64, ties for rounding to an integer, infinities, a NaN.
std::vector<Extended> boundary_values() {
  std::vector<Extended> v = {
      bits(0, 0),
      bits(0, 0x8000),  // +0, -0
      bits(1, 0),
      bits(kOnes >> 1, 0),
      bits(kTop, 0),  // denormals, pseudo-denormal
      bits(kTop, 1),
      bits(kOnes, 1),
      bits(kTop | 1, 1),  // smallest normals
      bits(kOnes, 0x7FFE),
      bits(kTop, 0x7FFE),  // largest
      bits(kTop, kOne),
      bits(kTop | 1, kOne),
      bits(kOnes, kOne - 1),
      bits(kTop, kOne + 1),
      bits(0xC000000000000000, kOne),      // 1.5
      bits(0xA000000000000000, kOne + 1),  // 2.5
      bits(kTop, kOne - 1),                // 0.5
      bits(kTop, kOne + 63),
      bits(kOnes, kOne + 63),
      bits(kOnes, kOne + 62),
      bits(kTop, kOne + 64),
      bits(0xFFFFFFFFFFFFF800, kOne + 1023),  // largest double
      bits(0xFFFFFFFFFFFFFC00, kOne + 1023),  // halfway above it
      bits(0xFFFFFFFFFFFFFBFF, kOne + 1023),  // just below halfway
      bits(kTop, kOne + 1024),                // 2^1024
      bits(kTop, kOne - 1022),                // smallest normal double
      bits(kTop, kOne - 1074),                // smallest denormal double
      bits(kTop, kOne - 1075),                // half of it: a tie to 0
      bits(kTop | 1, kOne - 1075),            // above the tie
      bits(0xC000000000000000, kOne - 1075),  // 1.5 x 2^-1075
      bits(0xC000000000000000, kOne - 1074),  // a tie between denormals
      bits(kOnes, kOne - 1023),               // rounds up to the smallest normal
      bits(kTop, 0x7FFF),
      bits(kTop, 0xFFFF),                // +inf, -inf
      bits(0xC000000000000000, 0x7FFF),  // a quiet NaN
      bits(0xA666666666666666, 0x3FFF),  // the extended values nearest 1.3,
      bits(0xC49BA5E353F7CED9, 0x3FF8),  // 0.012,
      bits(0xCCCCCCCCCCCCCCCD, 0x3FFB),  // 0.1,
      bits(0x8E679C2F5E44FF8F, 0x43FE),  // 1E308,
      bits(0xE61ACF033D1A45DF, 0x3BFF),  // 1E-308,
      bits(0xCF1820B61D647216, 0x3C02),  // 7.2E-308
      ext::from_integer(10),
      ext::from_integer(1000),
  };
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) v.push_back(ext::neg(v[i]));
  return v;
}

TEST(Reference, MatchesTheUnitOnEveryPairOfBoundaryValues) {
  ext::reset_unit();
  const std::vector<Extended> values = boundary_values();
  Comparison c;
  for (Extended a : values) {
    c.unary(a);
    for (Extended b : values) c.binary(a, b);
  }
  EXPECT_EQ(c.differences(), 0) << c.report();
}

// Scaling by exact powers of ten, on integers in the unit's layer: every
// scale, with the integers at the edges of 64 bits and of exactness.
TEST(Reference, MatchesTheUnitOnEveryExactScale) {
  ext::reset_unit();
  const std::uint64_t integers[] = {0,
                                    1,
                                    3,
                                    5,
                                    7,
                                    10,
                                    12,
                                    999,
                                    1ull << 53,
                                    (1ull << 53) + 1,
                                    (1ull << 63) - 1,
                                    1ull << 63,
                                    (1ull << 63) + 1,
                                    10000000000000000000ull,
                                    18446744073709551557ull,
                                    kOnes,
                                    3689348814741910325ull,  // x 5: 65 bits, a tie
                                    3689348814741910327ull};
  Comparison c;
  for (std::uint64_t n : integers)
    for (int q = -27; q <= 27; ++q) c.scale(n, q);
  EXPECT_EQ(c.differences(), 0) << c.report();
}

// Operands drawn to meet the places where rounding decides: anywhere in the
// range, next to each other's exponent (cancellation, ties), so that a
// product or quotient lands near overflow or in the denormals, near the
// double's limits for the stores, with significands whose low bits make
// halfway cases.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t significand() {
    switch (pick(6)) {
      case 0:
        return kTop | (kOnes >> pick(64));  // runs of ones
      case 1:
        return kTop | (std::uint64_t{1} << pick(63));  // a single low bit
      case 2:
        return kTop | (rng_() & ~(kOnes >> (1 + pick(63))));  // trailing zeros
      default:
        return kTop | rng_();
    }
  }

  int exponent() {
    static const int edges[] = {1,           2,           64,    kOne - 1075, kOne - 1074,
                                kOne - 1023, kOne - 1022, kOne,  kOne + 63,   kOne + 1023,
                                kOne + 1024, 0x7FFD,      0x7FFE};
    if (pick(4) == 0) return clamp(edges[pick(std::size(edges))] + static_cast<int>(pick(5)) - 2);
    return static_cast<int>(1 + pick(0x7FFE));
  }

  Extended make(int biased, std::uint64_t significand, bool negative) {
    if (biased <= 0) {
      // Denormal: the value shifted down, integer bit gone.
      const int shift = 1 - biased;
      significand = shift >= 64 ? 0 : significand >> shift;
      biased = 0;
    }
    return bits(significand, static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)));
  }

  Extended any() {
    if (pick(16) == 0) return make(-static_cast<int>(pick(66)), significand(), coin());
    if (pick(8) == 0) return ext::from_double(any_double());
    return make(exponent(), significand(), coin());
  }

  // b for a given a: often close in exponent, or placed so that a x b or
  // a / b lands at an edge.
  Extended partner(Extended a) {
    const int ea = ext::biased_exponent(a) == 0 ? 1 : ext::biased_exponent(a);
    switch (pick(5)) {
      case 0:
        return make(clamp(ea + static_cast<int>(pick(141)) - 70), significand(), coin());
      case 1: {  // a x b near overflow or among the denormals
        const int target = pick(2) ? 0x7FFE + kOne : 1 + kOne - static_cast<int>(pick(70));
        return make(clamp(target - ea + static_cast<int>(pick(3)) - 1), significand(), coin());
      }
      case 2: {  // a / b near overflow or among the denormals
        const int target = pick(2) ? 0x7FFE - kOne : 1 - kOne - static_cast<int>(pick(70));
        return make(clamp(ea - target + static_cast<int>(pick(3)) - 1), significand(), coin());
      }
      default:
        return any();
    }
  }

  double any_double() {
    std::uint64_t b = rng_();
    if ((b >> 52 & 0x7FF) == 0x7FF) b ^= std::uint64_t{1} << 52;  // finite
    return std::bit_cast<double>(b);
  }
  std::uint64_t any_integer() { return rng_() >> pick(64); }

 private:
  std::uint64_t pick(std::uint64_t n) { return rng_() % n; }
  bool coin() { return rng_() & 1; }
  static int clamp(int e) { return e < -70 ? -70 : e > 0x7FFE ? 0x7FFE : e; }

  std::mt19937_64 rng_;
};

std::uint64_t seed() {
  const char* text = std::getenv("CHARGEUR_SEED");
  return text ? std::strtoull(text, nullptr, 0) : 20240605;
}

// A million random operands in four blocks of their own seed, which ctest
// can run side by side.
class RandomBlock : public testing::TestWithParam<int> {};

TEST_P(RandomBlock, MatchesTheUnit) {
  ext::reset_unit();
  const std::uint64_t block_seed = seed() + static_cast<std::uint64_t>(GetParam());
  Operands operands(block_seed);
  Comparison c;
  constexpr int kPairs = 125'000;
  for (int i = 0; i < kPairs; ++i) {
    const Extended a = operands.any();
    const Extended b = operands.partner(a);
    c.binary(a, b);
    c.unary(a);
    c.unary(b);
    if (i % 4 == 0) c.loads(operands.any_double(), operands.any_integer());
    c.scale(operands.any_integer(), static_cast<int>(operands.any_integer() % 55) - 27);
  }
  EXPECT_EQ(c.differences(), 0) << "seed " << block_seed << ", " << c.operations()
                                << " operations\n"
                                << c.report();
}

INSTANTIATE_TEST_SUITE_P(Reference, RandomBlock, testing::Range(0, 4));

// The reference on its own, against results worked out by hand, so that it
// cannot agree with the unit by sharing a mistake.
TEST(Reference, GivesTheResultsWorkedOutByHand) {
  using namespace ext_mpfr;
  const Extended one = bits(kTop, kOne);
  const Extended tiny_normal = bits(kTop, 1);
  // 1 + 2^-64 is a tie: to even, 1; 1 + 3 x 2^-65 rounds up by one unit.
  EXPECT_EQ(hex(add(one, bits(kTop, kOne - 64))), hex(one));
  EXPECT_EQ(hex(add(one, bits(0xC000000000000000, kOne - 64))), hex(bits(kTop | 1, kOne)));
  // Division into the denormals keeps the bits that fit: 2^-16382 / 4.
  EXPECT_EQ(hex(div(tiny_normal, bits(kTop, kOne + 2))), hex(bits(kTop >> 2, 0)));
  // Half the smallest denormal is a tie between 0 and it: to even, 0;
  // 3/4 of it rounds up to it.
  EXPECT_EQ(hex(div(bits(1, 0), bits(kTop, kOne + 1))), hex(bits(0, 0)));
  EXPECT_EQ(hex(mul(bits(1, 0), bits(0xC000000000000000, kOne - 1))), hex(bits(1, 0)));
  // The largest value times one plus an ulp overflows.
  EXPECT_TRUE(is_infinite(mul(bits(kOnes, 0x7FFE), bits(kTop | 1, kOne))));
  EXPECT_THROW(checked_mul(bits(kOnes, 0x7FFE), bits(kTop, kOne + 1)), EOverflow);
  EXPECT_THROW(checked_div(from_double(1.3), from_double(0)), EZeroDivide);
  EXPECT_THROW(checked_div(from_double(0), from_double(-0.0)), EInvalidOp);
  EXPECT_THROW(checked_sub(bits(kTop, 0x7FFF), bits(kTop, 0x7FFF)), EInvalidOp);
  EXPECT_THROW(checked_add(bits(0x4000000000000000, kOne), one), EInvalidOp);  // unnormal
  // Stores: the double's limits and the ties beside them.
  EXPECT_EQ(store(bits(kTop, kOne - 1075)), 0.0);
  EXPECT_EQ(store(bits(kTop | 1, kOne - 1075)), 0x1p-1074);
  EXPECT_EQ(store(bits(0xC000000000000000, kOne - 1074)), 0x1p-1073);
  EXPECT_EQ(store(bits(0xFFFFFFFFFFFFFBFF, kOne + 1023)), 0x1.fffffffffffffp1023);
  EXPECT_THROW(store(bits(0xFFFFFFFFFFFFFC00, kOne + 1023)), EOverflow);
  EXPECT_THROW(store(bits(0xB201833B35D63F73, 0x4401)), EOverflow);  // 1E309
  EXPECT_EQ(store(bits(kTop, 0x7FFF)), __builtin_inf());             // an infinity is no overflow
  EXPECT_EQ(hex(round_to_integer(bits(0xA000000000000000, kOne + 1))), hex(bits(kTop, kOne + 1)));
  EXPECT_EQ(hex(round_to_integer(neg(bits(kTop, kOne - 2)))), hex(bits(0, 0x8000)));
  EXPECT_EQ(to_integer(bits(kOnes, kOne + 63)), kOnes);
}

TEST(Reference, KeepsTheWordItWasGivenAndClearsItsFlags) {
  using namespace ext_mpfr;
  reset_unit();
  EXPECT_EQ(control_word(), 0x037F);
  {
    ScopedWorkingState state;
    div(from_double(1), from_double(0));
    EXPECT_EQ(pending_flags(), 0x04);
  }
  EXPECT_EQ(pending_flags(), 0);
  mul(bits(kOnes, 0x7FFE), bits(kOnes, 0x7FFE));
  EXPECT_EQ(pending_flags(), 0x08);
  reset_unit();
  EXPECT_EQ(pending_flags(), 0);
}

}  // namespace
