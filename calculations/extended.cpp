#include "extended.h"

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

void load_control_word(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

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
#define EXT_CHECKED_BINARY(name, instruction)                                                 \
  Extended name(Extended a, Extended b) {                                                     \
    long double result;                                                                       \
    std::uint16_t status;                                                                     \
    asm volatile("fnclex\n\t" instruction " %%st, %%st(1)\n\tfnstsw %w1"                      \
                 : "=t"(result), "=a"(status)                                                 \
                 : "0"(a.value), "u"(b.value)                                                 \
                 : "st(1)");                                                                  \
    raise_for(status);                                                                        \
    return {result};                                                                          \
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

Extended from_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  Extended x;
  std::memcpy(&x.value, bytes, sizeof bytes);
  return x;
}

std::uint64_t significand_bits(Extended x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x.value, 8);
  return significand;
}

std::uint16_t sign_exponent_bits(Extended x) {
  std::uint16_t sign_exponent;
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&x.value) + 8, 2);
  return sign_exponent;
}

Extended round_to_integer(Extended x) {
  long double result;
  asm("frndint" : "=t"(result) : "0"(x.value));
  return {result};
}

EXT_CHECKED_BINARY(checked_add, "faddp")
EXT_CHECKED_BINARY(checked_sub, "fsubp")
EXT_CHECKED_BINARY(checked_mul, "fmulp")
EXT_CHECKED_BINARY(checked_div, "fdivp")

double store(Extended x) {
  double result;
  std::uint16_t status;
  asm volatile("fnclex\n\tfstpl %0\n\tfnstsw %w1" : "=m"(result), "=a"(status) : "t"(x.value) : "st");
  raise_for(status);
  return result;
}

}  // namespace ext
