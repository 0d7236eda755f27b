// The time per operation of each layer of the extended arithmetic, side by
// side in one run:
//
//   Couche/<operation>/<layer>     e.g. Couche/add/soft, Couche/add/x87, Couche/add/MPFR
//   Jeu/<set>/<operation>/<layer>  e.g. Jeu/mixed/add/soft, Jeu/mixed/add/long double
//
// The second family runs 4,096 operations per iteration on two operand sets,
// against the processor's own long double operation (x86 only), the
// yardstick that a portable soft-float is measured by:
//   normal  random significands, exponents -64 to 64, random signs;
//   mixed   one in eight each of zeros, denormals, infinities, quiet NaNs,
//           tiny normals, huge normals, and (two in eight) normals anywhere.
// Each iteration runs the operation once on every member of a fixed set of
// operands (independent operations, as in the conversions: throughput, not
// latency), through the layer's own functions, so that whatever a layer
// keeps inline stays inline. bench/ratios.py turns the JSON output into
// ratios of the shipped layer against the others.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "extended_format.h"
#include "extended_mpfr.h"
#include "extended_soft.h"
#if defined(__x86_64__) || defined(__i386__)
#include "extended_x87.h"
#define WITH_X87 1
#endif

namespace {

constexpr std::size_t kOperands = 256;

struct Pair {
  Extended a, b;
};

Extended value(std::uint64_t significand, int exponent, bool negative) {
  const int biased = 16383 + exponent;
  return extended_format::from_bits(significand | std::uint64_t{1} << 63,
                                    static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)));
}

// What the conversions and computations meet: normal values with every
// significand bit random, of magnitudes from about 10^-19 to 10^19.
std::vector<Pair> typical_pairs() {
  std::mt19937_64 random(20260103);
  std::vector<Pair> pairs;
  while (pairs.size() < kOperands) {
    const std::uint64_t sa = random();
    const int ea = static_cast<int>(random() % 128) - 64;
    const std::uint64_t sb = random();
    const int eb = static_cast<int>(random() % 128) - 64;
    const bool negative = random() % 4 == 0;
    pairs.push_back({value(sa, ea, negative), value(sb, eb, false)});
  }
  return pairs;
}

// Values that round_to_integer meets in the number texts: about 10^17 to
// 10^18 with a fraction; store the same, within the double's range.
std::vector<Pair> scaled_pairs() {
  std::mt19937_64 random(20260104);
  std::vector<Pair> pairs;
  while (pairs.size() < kOperands) {
    const std::uint64_t s = random();
    const int e = 56 + static_cast<int>(random() % 4);
    pairs.push_back({value(s, e, false), value(s, e, false)});
  }
  return pairs;
}

const std::vector<Pair>& typical() {
  static const std::vector<Pair> pairs = typical_pairs();
  return pairs;
}
const std::vector<Pair>& scaled() {
  static const std::vector<Pair> pairs = scaled_pairs();
  return pairs;
}

constexpr std::size_t kSetOperands = 4096;

// Random significands, exponents -64 to 64, random signs.
std::vector<Pair> normal_pairs() {
  std::mt19937_64 random(20261220);
  std::vector<Pair> pairs;
  while (pairs.size() < kSetOperands) {
    const std::uint64_t sa = random(), sb = random();
    const int ea = static_cast<int>(random() % 129) - 64;
    const int eb = static_cast<int>(random() % 129) - 64;
    const std::uint64_t signs = random();
    pairs.push_back({value(sa, ea, (signs & 1) != 0), value(sb, eb, (signs & 2) != 0)});
  }
  return pairs;
}

// One operand of the mixed set: each class one time in eight, normals
// anywhere in the range two times in eight.
Extended mixed_operand(std::mt19937_64& random) {
  const std::uint64_t s = random();
  const bool negative = (random() & 1) != 0;
  const std::uint16_t sign = negative ? 0x8000 : 0;
  switch (random() % 8) {
    case 0:
      return extended_format::from_bits(0, sign);
    case 1:
      return extended_format::from_bits(s >> 1 >> (random() % 63), sign);
    case 2:
      return extended_format::from_bits(std::uint64_t{1} << 63, sign | 0x7FFF);
    case 3:
      return extended_format::from_bits(s | std::uint64_t{3} << 62, sign | 0x7FFF);
    case 4:
      return value(s, static_cast<int>(random() % 64) - 16382, negative);
    case 5:
      return value(s, 16383 - static_cast<int>(random() % 64), negative);
    default:
      return value(s, static_cast<int>(random() % 32765) - 16382, negative);
  }
}

std::vector<Pair> mixed_pairs() {
  std::mt19937_64 random(20261221);
  std::vector<Pair> pairs;
  while (pairs.size() < kSetOperands) {
    const Extended a = mixed_operand(random);
    pairs.push_back({a, mixed_operand(random)});
  }
  return pairs;
}

const std::vector<Pair>& normal() {
  static const std::vector<Pair> pairs = normal_pairs();
  return pairs;
}
const std::vector<Pair>& mixed() {
  static const std::vector<Pair> pairs = mixed_pairs();
  return pairs;
}

template <class Operation>
void run(benchmark::State& state, const std::vector<Pair>& pairs, Operation operation) {
  for (auto _ : state) {
    for (const Pair& p : pairs) {
      auto r = operation(p.a, p.b);
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["conversions"] = static_cast<double>(pairs.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

// One benchmark per operation for the layer in namespace `ns`.
#define LAYER_BENCHMARKS(label, ns)                                                              \
  void register_##ns() {                                                                         \
    const auto add = [](const char* op, const std::vector<Pair>& pairs, auto operation) {        \
      benchmark::RegisterBenchmark(                                                              \
          (std::string("Couche/") + op + "/" + label).c_str(),                                   \
          [&pairs, operation](benchmark::State& state) { run(state, pairs, operation); });       \
    };                                                                                           \
    add("add", typical(), [](Extended a, Extended b) { return ns::add(a, b); });                 \
    add("mul", typical(), [](Extended a, Extended b) { return ns::mul(a, b); });                 \
    add("div", typical(), [](Extended a, Extended b) { return ns::div(a, b); });                 \
    add("checked_mul", typical(), [](Extended a, Extended b) { return ns::checked_mul(a, b); }); \
    add("less", typical(), [](Extended a, Extended b) { return ns::less(a, b); });               \
    add("store", typical(), [](Extended a, Extended) { return ns::store(a); });                  \
    add("round_to_integer", scaled(),                                                            \
        [](Extended a, Extended) { return ns::round_to_integer(a); });                           \
  }

LAYER_BENCHMARKS("soft", ext_soft)

#ifdef WITH_X87
// The processor's own operation on long double, as a compiler emits it. An
// Extended is laid out as the unit's memory format (significand, then sign
// and exponent, then padding), so the value is loaded where it lies: built
// from two narrower stores it would wait on each load for them to drain.
static_assert(sizeof(Extended) == sizeof(long double));
long double to_long_double(Extended x) {
  return std::bit_cast<long double>(x);
}
Extended from_long_double(long double v) {
  return std::bit_cast<Extended>(v);
}
namespace long_double_operations {
Extended add(Extended a, Extended b) {
  return from_long_double(to_long_double(a) + to_long_double(b));
}
Extended sub(Extended a, Extended b) {
  return from_long_double(to_long_double(a) - to_long_double(b));
}
Extended mul(Extended a, Extended b) {
  return from_long_double(to_long_double(a) * to_long_double(b));
}
Extended div(Extended a, Extended b) {
  return from_long_double(to_long_double(a) / to_long_double(b));
}
bool less(Extended a, Extended b) {
  return to_long_double(a) < to_long_double(b);
}
bool less_equal(Extended a, Extended b) {
  return to_long_double(a) <= to_long_double(b);
}
}  // namespace long_double_operations
#endif

// The operations of both sets for the layer in namespace `ns`.
#define SET_BENCHMARKS(label, ns)                                                                  \
  void register_sets_##ns() {                                                                      \
    const auto add = [](const char* set, const std::vector<Pair>& pairs, const char* op,           \
                        auto operation) {                                                          \
      benchmark::RegisterBenchmark(                                                                \
          (std::string("Jeu/") + set + "/" + op + "/" + label).c_str(),                            \
          [&pairs, operation](benchmark::State& state) { run(state, pairs, operation); });         \
    };                                                                                             \
    for (const auto& [set, pairs] :                                                                \
         {std::pair<const char*, const std::vector<Pair>*>{"normal", &normal()},                   \
          std::pair<const char*, const std::vector<Pair>*>{"mixed", &mixed()}}) {                  \
      add(set, *pairs, "add", [](Extended a, Extended b) { return ns::add(a, b); });               \
      add(set, *pairs, "sub", [](Extended a, Extended b) { return ns::sub(a, b); });               \
      add(set, *pairs, "mul", [](Extended a, Extended b) { return ns::mul(a, b); });               \
      add(set, *pairs, "div", [](Extended a, Extended b) { return ns::div(a, b); });               \
      add(set, *pairs, "less", [](Extended a, Extended b) { return ns::less(a, b); });             \
      add(set, *pairs, "less_equal", [](Extended a, Extended b) { return ns::less_equal(a, b); }); \
    }                                                                                              \
  }

SET_BENCHMARKS("soft", ext_soft)
#ifdef WITH_X87
SET_BENCHMARKS("long double", long_double_operations)
#endif
#ifdef WITH_X87
LAYER_BENCHMARKS("x87", ext_x87)
#endif
LAYER_BENCHMARKS("MPFR", ext_mpfr)

}  // namespace

int main(int argc, char** argv) {
  ext_mpfr::reset_unit();
  register_ext_soft();
  register_sets_ext_soft();
#ifdef WITH_X87
  ext_x87::reset_unit();
  register_ext_x87();
  register_sets_long_double_operations();
#endif
  register_ext_mpfr();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
