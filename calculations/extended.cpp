#include "extended.h"

#include <array>
#include <bit>

#include "erreurs.h"

namespace ext {
namespace {

// x87 control word: exceptions all masked (bits 0-5), 64-bit precision
// (bits 8-9 = 11), rounding to nearest (bits 10-11 = 00).
constexpr std::uint16_t kWorkingControlWord = 0x037F;

// Status word exception flags.
constexpr std::uint16_t kInvalid = 0x01;
constexpr std::uint16_t kZeroDivide = 0x04;
constexpr std::uint16_t kOverflow = 0x08;

void load_control_word(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word));
}

// Turns the flags that one checked operation raised into its error. Invalid
// comes first: 0/0 raises it alone, and so does an operation on a NaN.
void raise_for(std::uint16_t status) {
  if (status & kInvalid) throw EInvalidOp();
  if (status & kZeroDivide) throw EZeroDivide();
  if (status & kOverflow) throw EOverflow();
}

// The GNU assembler's AT&T syntax reverses the operands of the popping
// forms: with a in st(0) and b in st(1), "fsubp" leaves a - b and "fdivp"
// leaves a / b in st(1), which the pop makes the top.
#define EXT_CHECKED_BINARY(name, instruction)                            \
  Extended name(Extended a, Extended b) {                                \
    long double result;                                                  \
    std::uint16_t status;                                                \
    asm volatile("fnclex\n\t" instruction " %%st, %%st(1)\n\tfnstsw %w1" \
                 : "=t"(result), "=a"(status)                            \
                 : "0"(a.value), "u"(b.value)                            \
                 : "st(1)");                                             \
    raise_for(status);                                                   \
    return {result};                                                     \
  }

}  // namespace

void reset_unit() {
  asm volatile("fninit");
  load_control_word(kWorkingControlWord);
}

std::uint16_t control_word() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

std::uint16_t pending_flags() {
  std::uint16_t status;
  asm volatile("fnstsw %w0" : "=a"(status));
  return status & 0x3F;
}

ScopedWorkingState::ScopedWorkingState() : saved_control_(control_word()) {
  load_control_word(kWorkingControlWord);
}

ScopedWorkingState::~ScopedWorkingState() {
  asm volatile("fnclex");
  load_control_word(saved_control_);
}

Extended round_to_integer(Extended x) {
  long double result;
  asm("frndint" : "=t"(result) : "0"(x.value));
  return {result};
}

namespace {

using u128 = unsigned __int128;

constexpr auto kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();
static_assert(kPowersOfFive[27] == 7450580596923828125ULL);

int bit_length(u128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// m x 2^e2, plus something less than one unit of m when `sticky`, rounded to
// a 64-bit significand, to nearest, ties to even. m > 0; the result is normal.
Extended round_to_extended(u128 m, int e2, bool sticky) {
  const int bits = bit_length(m);
  std::uint64_t significand;
  if (bits <= 64) {
    significand = static_cast<std::uint64_t>(m) << (64 - bits);
    e2 -= 64 - bits;
  } else {
    const int shift = bits - 64;
    const u128 rest = m & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    significand = static_cast<std::uint64_t>(m >> shift);
    e2 += shift;
    const bool up = rest > half || (rest == half && (sticky || (significand & 1) != 0));
    if (up && ++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++e2;
    }
  }
  return from_bits(significand, static_cast<std::uint16_t>(e2 + 63 + 16383));
}

}  // namespace

// 10^q = 5^q x 2^q, and 5^27 still fits in 64 bits.
Extended scale_exact(std::uint64_t n, int q) {
  if (n == 0) return from_integer(0);
  if (q >= 0) return round_to_extended(u128{n} * kPowersOfFive[q], q, false);
  // n x 2^(64 + l) has its top bit at 2^127, so the quotient by 5^m (below
  // 2^63) keeps at least 65 bits: enough for the rounding.
  const int m = -q;
  const int l = std::countl_zero(n);
  const u128 numerator = u128{n << l} << 64;
  const u128 quotient = numerator / kPowersOfFive[m];
  const bool sticky = numerator % kPowersOfFive[m] != 0;
  return round_to_extended(quotient, -64 - l - m, sticky);
}

void clear_flags() {
  if (pending_flags() != 0) asm volatile("fnclex");
}

EXT_CHECKED_BINARY(checked_add, "faddp")
EXT_CHECKED_BINARY(checked_sub, "fsubp")
EXT_CHECKED_BINARY(checked_mul, "fmulp")
EXT_CHECKED_BINARY(checked_div, "fdivp")

double store(Extended x) {
  double result;
  std::uint16_t status;
  asm volatile("fnclex\n\tfstpl %0\n\tfnstsw %w1"
               : "=m"(result), "=a"(status)
               : "t"(x.value)
               : "st");
  raise_for(status);
  return result;
}

}  // namespace ext
