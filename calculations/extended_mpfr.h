// The extended layer again, computed by MPFR instead of the x87 unit.
//
// Same names and the same results as the software layer (extended_soft.h)
// and the unit (extended_x87.h), bit for bit, and the same error decisions;
// the arithmetic never touches the unit. Each
// operation is done by MPFR at 64 significand bits, to nearest, ties to even,
// in the exponent range of the 80-bit format with gradual underflow
// (mpfr_set_emin/emax and mpfr_subnormalize); store rounds the same way into
// the range of a double. It serves two ends:
//   - a reference: tests compare every operation of the other layers with it;
//   - a stand-in: built with CHARGEUR_ARITHMETIC=mpfr, extended.h makes ext::
//     this layer, so the algorithms run unchanged on it.
//
// Operands are read the way the unit reads them: zeros, denormals and
// pseudo-denormals by their value; an unnormal (exponent field not 0, integer
// bit clear), a pseudo-infinity or a signalling NaN is an invalid operand.
//   add(1, 2^-64)           -> 1 (a tie, to even)
//   add(1, 3 x 2^-65)       -> 1 + 2^-63
//   div(2^-16382, 4)        -> 2^-16384, a denormal (exponent field 0)
//   checked_div(1.3, 0)     -> throws EZeroDivide
//   checked_sub(inf, inf)   -> throws EInvalidOp
//   checked_mul(max, 2)     -> throws EOverflow
//   store(2^-1075)          -> 0 (halfway to the smallest double: to even)
//   store(1E309)            -> throws EOverflow
//
// There is no unit to set up: every operation runs at 64 bits to nearest
// whatever control word was loaded. control_word() gives back the word last
// loaded by reset_unit() or a ScopedWorkingState, and pending_flags() the
// invalid, zero-divide and overflow flags (0x01, 0x04, 0x08) that quiet
// operations raised since the last clear; underflow, denormal and inexact are
// silent here and not kept. A NaN result has no meaningful payload.
// Between calls MPFR's exponent range stays at the 80-bit format's; other
// code using MPFR sets the range it needs.
#pragma once

#include <cstdint>

#include "extended_format.h"

namespace ext_mpfr {

void reset_unit();

class ScopedWorkingState {
 public:
  ScopedWorkingState();
  ~ScopedWorkingState();
  ScopedWorkingState(const ScopedWorkingState&) = delete;
  ScopedWorkingState& operator=(const ScopedWorkingState&) = delete;

 private:
  std::uint16_t saved_control_;
};

std::uint16_t control_word();
std::uint16_t pending_flags();

Extended from_double(double d);
using extended_format::from_integer;
// Truncates towards zero; exact for an integral value below 2^64.
std::uint64_t to_integer(Extended x);
using extended_format::biased_exponent;
using extended_format::from_bits;
using extended_format::is_infinite;
using extended_format::is_negative;
using extended_format::sign_exponent_bits;
using extended_format::significand_bits;

// False when either side is a NaN or an invalid operand.
bool less(Extended a, Extended b);
bool less_equal(Extended a, Extended b);

Extended add(Extended a, Extended b);
Extended sub(Extended a, Extended b);
Extended mul(Extended a, Extended b);
Extended div(Extended a, Extended b);
// A divisor known in advance: the same division (the software layer divides
// faster by one).
struct Divisor {
  Extended value;
};
constexpr Divisor make_divisor(Extended b) {
  return {b};
}
inline Extended div(Extended a, const Divisor& b) {
  return div(a, b.value);
}
Extended neg(Extended a);
Extended abs(Extended a);
Extended round_to_integer(Extended x);

Extended checked_add(Extended a, Extended b);
Extended checked_sub(Extended a, Extended b);
Extended checked_mul(Extended a, Extended b);
Extended checked_div(Extended a, Extended b);
double store(Extended x);

// n x 10^q for |q| <= 27, one rounded operation: here by MPFR itself.
Extended scale_exact(std::uint64_t n, int q);
void clear_flags();

}  // namespace ext_mpfr
