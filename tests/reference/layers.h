// The implementations of the extended layer that this build holds, each as
// one table of its functions, so that a test can run the same operation on
// every one of them and compare.
//
//   for (const Layer* layer : available_layers()) layer->add(a, b);
//   subject_layer().name  -> "soft" (the shipped one)
//   exact_references()    -> {x87} on x86, where the unit is at hand
//   loose_references()    -> {MPFR}: no NaN payloads, so NaN-ness alone counts
//
// The x87 layer exists on x86 only; the others everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "decimal_digits.h"
#include "extended_format.h"

struct Layer {
  const char* name;
  void (*reset_unit)();
  Extended (*from_double)(double);
  Extended (*from_integer)(std::uint64_t);
  std::uint64_t (*to_integer)(Extended);
  bool (*less)(Extended, Extended);
  bool (*less_equal)(Extended, Extended);
  Extended (*add)(Extended, Extended);
  Extended (*sub)(Extended, Extended);
  Extended (*mul)(Extended, Extended);
  Extended (*div)(Extended, Extended);
  Extended (*neg)(Extended);
  Extended (*abs)(Extended);
  Extended (*round_to_integer)(Extended);
  Extended (*scale_exact)(std::uint64_t, int);
  Extended (*scale_by_power_of_ten)(Extended, int);
  Extended (*scale_integer)(std::uint64_t, int);
  DecimalDigits (*decimal_digits)(Extended);
  Extended (*checked_add)(Extended, Extended);
  Extended (*checked_sub)(Extended, Extended);
  Extended (*checked_mul)(Extended, Extended);
  Extended (*checked_div)(Extended, Extended);
  // div(a, make_divisor(b)), the division by a divisor prepared in advance.
  Extended (*div_by_divisor)(Extended, Extended);
  double (*store)(Extended);
};

// The layer the program ships, which the others check.
const Layer& subject_layer();
// Layers whose every result bit, NaN payloads included, the subject must give.
std::vector<const Layer*> exact_references();
// Layers whose results the subject must give, any NaN standing for any other.
std::vector<const Layer*> loose_references();
