// LireNombre's time against the length of the text, for the long and odd
// entries: each family runs at 10^3 to 10^6 characters and Google
// Benchmark fits the times to c x n (the "BigO" and "RMS" lines of each
// family: RMS is how far the times stray from that line). A benchmark, not a
// test: tools/measure-growth builds and runs it.
//
//   digits      n random digits: past 4933 the accumulator overflows and the
//               text fails, its message quoting all n bytes
//   zeros       n zeros: a value of 0 however long
//   fraction    "0," and n digits: thousands of digits after the separator
//   spaces      n - 1 spaces and "4"
//   every_byte  for each of the 256 byte values, n copies of it
// and, once each, «1,» followed by 4932 zeros (reads 1) and by 4933 zeros
// (fails: the accumulator reaches 10^4933).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "erreurs.h"
#include "extended.h"
#include "lire_nombre.h"
#include "separateur.h"

namespace {

void read(const std::string& text) {
  try {
    benchmark::DoNotOptimize(LireNombre(text));
  } catch (const EConvertError& e) {
    benchmark::DoNotOptimize(e.message().size());
  }
}

void run(benchmark::State& state, const std::vector<std::string>& texts) {
  SeparateurDecimal = ',';
  ext::reset_unit();
  std::size_t bytes = 0;
  for (const auto& t : texts) bytes += t.size();
  for (auto _ : state)
    for (const auto& t : texts) read(t);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

std::string random_digits(std::size_t n) {
  std::mt19937 rng(7);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  if (n > 0) s[0] = '7';
  return s;
}

void Digits(benchmark::State& state) {
  run(state, {random_digits(state.range(0))});
}
void Zeros(benchmark::State& state) {
  run(state, {std::string(state.range(0), '0')});
}
void Fraction(benchmark::State& state) {
  run(state, {"0," + random_digits(state.range(0) - 2)});
}
void Spaces(benchmark::State& state) {
  run(state, {std::string(state.range(0) - 1, ' ') + "4"});
}

void EveryByte(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int b = 0; b < 256; ++b) texts.emplace_back(state.range(0), static_cast<char>(b));
  run(state, texts);
}

void OneThenZeros(benchmark::State& state) {
  run(state, {"1," + std::string(state.range(0), '0')});
}

#define LENGTHS RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)
BENCHMARK(Digits)->LENGTHS;
BENCHMARK(Zeros)->LENGTHS;
BENCHMARK(Fraction)->LENGTHS;
BENCHMARK(Spaces)->LENGTHS;
BENCHMARK(EveryByte)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(OneThenZeros)->Arg(4932)->Arg(4933);

}  // namespace

BENCHMARK_MAIN();
