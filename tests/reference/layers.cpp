/*
 * Binds the same-named functions of each arithmetic namespace into constant tables and hands those
 * out by role, so a caller can run one operation through every layer by pointer.
 */
#include "layers.h"

#include "extended_mpfr.h"
#include "extended_soft.h"
#if defined(__x86_64__) || defined(__i386__)
#include "extended_x87.h"
#endif

namespace {

// One table per namespace: the functions have the same names in each.
#define LAYER_TABLE(name, ns)                                                                   \
  Layer {                                                                                       \
    name, ns::reset_unit, ns::from_double, ns::from_integer, ns::to_integer, ns::less,          \
        ns::less_equal, ns::add, ns::sub, ns::mul, ns::div, ns::neg, ns::abs,                   \
        ns::round_to_integer, ns::scale_exact, ns::scale_by_power_of_ten, ns::scale_integer,    \
        ns::decimal_digits, ns::checked_add, ns::checked_sub, ns::checked_mul, ns::checked_div, \
        [](Extended a, Extended b) { return ns::div(a, ns::make_divisor(b)); }, ns::store       \
  }

// The initializers are positional and must follow Layer's field order: add and sub share a
// signature, so a swap would still compile.
const Layer kSoft = LAYER_TABLE("soft", ext_soft);
const Layer kMpfr = LAYER_TABLE("MPFR", ext_mpfr);
#if defined(__x86_64__) || defined(__i386__)
const Layer kX87 = LAYER_TABLE("x87", ext_x87);
#endif

}  // namespace

const Layer& subject_layer() {
  return kSoft;
}

std::vector<const Layer*> exact_references() {
#if defined(__x86_64__) || defined(__i386__)
  // Points at a static table, so callers never free it.
  return {&kX87};
#else
  // Callers' loops then run zero times, and layer_names prints "none".
  return {};
#endif
}

std::vector<const Layer*> loose_references() {
  return {&kMpfr};
}
