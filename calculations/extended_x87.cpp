#include "extended_x87.h"

namespace ext_x87 {
namespace {

using extended_format::kWorkingControlWord;
using extended_format::raise_for;

// The GNU assembler's AT&T syntax reverses the operands of the popping
// forms: with a in st(0) and b in st(1), "fsubp" leaves a - b and "fdivp"
// leaves a / b in st(1), which the pop makes the top.
#define EXT_CHECKED_BINARY(name, instruction)                            \
  Extended name(Extended a, Extended b) {                                \
    long double result;                                                  \
    std::uint16_t status;                                                \
    asm volatile("fnclex\n\t" instruction " %%st, %%st(1)\n\tfnstsw %w1" \
                 : "=t"(result), "=a"(status)                            \
                 : "0"(to_long_double(a)), "u"(to_long_double(b))        \
                 : "st(1)");                                             \
    raise_for(status);                                                   \
    return from_long_double(result);                                     \
  }

#define EXT_QUIET_BINARY(name, instruction)                       \
  Extended name(Extended a, Extended b) {                         \
    long double result;                                           \
    asm volatile(instruction " %%st, %%st(1)"                     \
                 : "=t"(result)                                   \
                 : "0"(to_long_double(a)), "u"(to_long_double(b)) \
                 : "st(1)");                                      \
    return from_long_double(result);                              \
  }

}  // namespace

EXT_QUIET_BINARY(add, "faddp")
EXT_QUIET_BINARY(sub, "fsubp")
EXT_QUIET_BINARY(mul, "fmulp")
EXT_QUIET_BINARY(div, "fdivp")

void load_control_word(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word));
}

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

void clear_flags() {
  if (pending_flags() != 0) asm volatile("fnclex");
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
  asm("frndint" : "=t"(result) : "0"(to_long_double(x)));
  return from_long_double(result);
}

// Powers of ten up to 10^27 are exact in the format (10^m = 5^m x 2^m, and
// 5^27 < 2^63), so the unit's one product or quotient is the only rounding.
// It runs in the working state, whatever the caller's, in one asm statement
// so that nothing moves out of it, and leaves no flag behind.
Extended scale_exact(std::uint64_t n, int q) {
  const int m = q < 0 ? -q : q;
  std::uint64_t five_m = 1;
  for (int i = 0; i < m; ++i) five_m *= 5;
  Extended power = from_integer(five_m);
  power.sign_exponent = static_cast<std::uint16_t>(power.sign_exponent + m);
  const std::uint16_t working = kWorkingControlWord, saved = control_word();
  long double r;
  if (q < 0) {
    asm volatile("fldcw %3\n\tfdivp %%st, %%st(1)\n\tfnclex\n\tfldcw %4"
                 : "=t"(r)
                 : "0"(to_long_double(from_integer(n))), "u"(to_long_double(power)), "m"(working),
                   "m"(saved)
                 : "st(1)");
  } else {
    asm volatile("fldcw %3\n\tfmulp %%st, %%st(1)\n\tfnclex\n\tfldcw %4"
                 : "=t"(r)
                 : "0"(to_long_double(from_integer(n))), "u"(to_long_double(power)), "m"(working),
                   "m"(saved)
                 : "st(1)");
  }
  return from_long_double(r);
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
               : "t"(to_long_double(x))
               : "st");
  raise_for(status);
  return result;
}

#include "decimal_digits_by_operations.inc"

}  // namespace ext_x87
