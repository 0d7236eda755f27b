// Every operation of the extended arithmetic on any bits: the shipped
// software layer against the x87 unit (on x86) bit for bit and against MPFR
// by NaN-ness, as in the differential test, with libFuzzer steering the
// operands into the software layer's branches.
//
// Input: a byte that picks the operation (modulo their number), then ten
// bytes of a (significand, then sign and exponent, little-endian), ten of b;
// bytes missing at the end count as zeros. from_double takes a's significand
// as the double's bits, from_integer and scale_exact a's significand as n,
// scale_exact b's sign-and-exponent word modulo 55, minus 27, as q,
// scale_by_power_of_ten and scale_integer the same word modulo 10239, minus
// 5119, as their scale (scale_integer taking n as scale_exact does);
// decimal_digits takes a alone.
//   00 | 00 00 00 00 00 00 00 80 FF 3F | 00 00 00 00 00 00 00 80 BF 3F
//   -> add(1, 2^-64): a tie, 1 on every layer
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "differential.h"
#include "require.h"

namespace {

using namespace differential;

Extended read_value(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = significand << 8 | bytes[i];
  const auto sign_exponent = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
  return bits(significand, sign_exponent);
}

Case read_case(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[21] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  Case c;
  c.op = static_cast<Operation>(bytes[0] % kOperations);
  c.a = read_value(bytes + 1);
  c.b = read_value(bytes + 11);
  c.d = std::bit_cast<double>(significand_of(c.a));
  c.n = significand_of(c.a);
  c.q = c.op == Operation::ScaleByPowerOfTen || c.op == Operation::ScaleInteger
            ? sign_exponent_of(c.b) % 10239 - 5119
            : sign_exponent_of(c.b) % 55 - 27;
  return c;
}

void compare(const Case& c, const Outcome& subject, const std::vector<const Layer*>& layers,
             bool exact) {
  for (const Layer* layer : layers) {
    const Outcome reference = evaluate(*layer, c);
    if (agree(subject, reference, exact)) continue;
    const std::string detail = describe(c) + ": " + subject_layer().name + " " + subject.show() +
                               ", " + layer->name + " " + reference.show();
    require(false, "every layer gives the same outcome", detail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Case c = read_case(data, size);
  // to_integer is defined on integral values from 0 to 2^64 - 1, and cuts
  // the fraction of the others below 2^64; beyond that it promises nothing.
  if (c.op == Operation::ToInteger) {
    const int biased = sign_exponent_of(c.a) & 0x7FFF;
    const bool number = biased == 0 || (biased < 0x7FFF && significand_of(c.a) >> 63);
    const bool zero = biased == 0 && significand_of(c.a) == 0;
    const bool negative = (sign_exponent_of(c.a) & 0x8000) != 0;
    if (!number || (negative && !zero) || biased > 16383 + 63) return 0;
  }
  static const bool ready = [] {
    subject_layer().reset_unit();
    for (const Layer* l : exact_references()) l->reset_unit();
    for (const Layer* l : loose_references()) l->reset_unit();
    return true;
  }();
  (void)ready;
  const Outcome subject = evaluate(subject_layer(), c);
  compare(c, subject, exact_references(), true);
  compare(c, subject, loose_references(), false);
  return 0;
}
