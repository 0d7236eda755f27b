// The extended layer again, computed by MPFR instead of the x87 unit.
//
// The operations of extended_operations.inc, with the results of the
// software layer (extended_soft.h) and the unit (extended_x87.h), bit for
// bit, and the same error decisions (decimal_digits composed from them);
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

#include "decimal_digits.h"
#include "extended_format.h"
#include "puissances_dix_tables.h"

namespace ext_mpfr {

#include "extended_operations.inc"

class ScopedWorkingState {
 public:
  ScopedWorkingState();
  ~ScopedWorkingState();
  ScopedWorkingState(const ScopedWorkingState&) = delete;
  ScopedWorkingState& operator=(const ScopedWorkingState&) = delete;

 private:
  std::uint16_t saved_control_;
};

#include "extended_composed.inc"

}  // namespace ext_mpfr
