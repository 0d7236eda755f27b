// The extended arithmetic that the rest of calculations/ sees: ext::.
//
// ext:: is one of three layers of one interface (extended_operations.inc)
// with the same results, bit for bit, picked when the program is built
// (CMake option CHARGEUR_ARITHMETIC):
//   soft  extended_soft.h   on integers, on every processor: what ships
//   x87   extended_x87.h    the x86 unit itself (a test reference)
//   mpfr  extended_mpfr.h   MPFR at 64 bits (a test reference)
// The format, its bits and its error mapping are extended_format.h.
//
// Each operation rounds to a 64-bit significand, to nearest, ties to even;
// quiet operations (add, sub, mul, div, ...) give IEEE results with every
// error masked, checked ones (checked_add, ..., store) raise EInvalidOp,
// EZeroDivide or EOverflow where the unit raises those flags:
//   ext::checked_div(ext::from_integer(1), ext::from_integer(0)) -> throws EZeroDivide
//   ext::store(ext::mul(ext::from_double(1e308), ext::from_integer(10))) -> throws EOverflow
#pragma once

#include "extended_format.h"

#if defined(CHARGEUR_ARITHMETIC_X87)
#include "extended_x87.h"
namespace ext = ext_x87;
#elif defined(CHARGEUR_ARITHMETIC_MPFR)
#include "extended_mpfr.h"
namespace ext = ext_mpfr;
#else
#include "extended_soft.h"
namespace ext = ext_soft;
#endif
