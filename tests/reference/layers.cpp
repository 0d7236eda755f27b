#include "layers.h"

#include "extended.h"
#include "extended_mpfr.h"

namespace {

// One table per namespace: the functions have the same names in each.
#define LAYER_TABLE(name, ns)                                                                     \
  Layer {                                                                                         \
    name, ns::reset_unit, ns::from_double, ns::from_integer, ns::to_integer, ns::less,            \
        ns::less_equal, ns::add, ns::sub, ns::mul, ns::div, ns::neg, ns::abs,                     \
        ns::round_to_integer, ns::scale_exact, ns::checked_add, ns::checked_sub, ns::checked_mul, \
        ns::checked_div, ns::store                                                                \
  }

const Layer kX87 = LAYER_TABLE("x87", ext);
const Layer kMpfr = LAYER_TABLE("MPFR", ext_mpfr);

}  // namespace

const Layer& subject_layer() {
  return kX87;
}

std::vector<const Layer*> exact_references() {
  return {};
}

std::vector<const Layer*> loose_references() {
  return {&kMpfr};
}
