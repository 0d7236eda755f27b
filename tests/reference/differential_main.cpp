// The differential test of the extended layers: the shipped layer against
// every reference this build holds, case by case.
//
//   differential --operations N [--seed S] [--first I] [--stride K]
//       cases I, I + K, I + 2K, ... until N of them ran; checks too that
//       every expected kind of result came out (a run of a million does)
//   differential --seconds T [--seed S] [--first I] [--stride K]
//       as many cases as T seconds allow (tools/run-soak runs one per core)
//   differential --case I [--seed S]
//       case I alone, with the outcome of every layer
//   --counts: also how often each operation gave each kind of result
//
// Prints "compared N operations ..., M mismatches" and the first
// mismatches, each with its seed and case; exits 1 on any mismatch.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "differential.h"

namespace {

using namespace differential;

struct Options {
  std::uint64_t seed = 20240605;
  std::uint64_t first = 0;
  std::uint64_t stride = 1;
  std::uint64_t operations = 0;
  double seconds = 0;
  bool one_case = false;
  bool counts = false;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: differential (--operations N | --seconds T | --case I) [--seed S] "
               "[--first I] [--stride K] [--counts]\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--counts") == 0) {
      o.counts = true;
      continue;
    }
    if (i + 1 >= argc) usage();
    const char* flag = argv[i];
    const char* text = argv[++i];
    char* end = nullptr;
    const std::uint64_t number = std::strtoull(text, &end, 0);
    if (*end != '\0' && std::strcmp(flag, "--seconds") != 0) usage();
    if (std::strcmp(flag, "--seed") == 0) {
      o.seed = number;
    } else if (std::strcmp(flag, "--first") == 0) {
      o.first = number;
    } else if (std::strcmp(flag, "--stride") == 0) {
      o.stride = number == 0 ? 1 : number;
    } else if (std::strcmp(flag, "--operations") == 0) {
      o.operations = number;
    } else if (std::strcmp(flag, "--seconds") == 0) {
      o.seconds = std::strtod(text, nullptr);
    } else if (std::strcmp(flag, "--case") == 0) {
      o.first = number;
      o.one_case = true;
    } else {
      usage();
    }
  }
  if (!o.one_case && o.operations == 0 && o.seconds <= 0) usage();
  return o;
}

void show_case(const Options& o) {
  Random r(seed_of_case(o.seed, o.first));
  const Case c = draw_case(r);
  std::printf("seed %" PRIu64 ", case %" PRIu64 ": %s\n", o.seed, o.first, describe(c).c_str());
  const Layer& subject = subject_layer();
  subject.reset_unit();
  std::printf("  %-5s %s\n", subject.name, evaluate(subject, c).show().c_str());
  for (const auto& refs : {exact_references(), loose_references()}) {
    for (const Layer* l : refs) {
      l->reset_unit();
      std::printf("  %-5s %s\n", l->name, evaluate(*l, c).show().c_str());
    }
  }
}

std::string layer_names(const std::vector<const Layer*>& layers) {
  std::string names;
  for (const Layer* l : layers) names += std::string(names.empty() ? "" : ", ") + l->name;
  return names.empty() ? "none" : names;
}

void print_counts(const Comparison& c) {
  for (int i = 0; i < kOperations; ++i) {
    const auto op = static_cast<Operation>(i);
    std::printf("  %-16s %12" PRIu64 ":", name_of(op), c.count(op));
    for (int k = 0; k < kResults; ++k) {
      const auto r = static_cast<Result>(k);
      if (c.count(op, r) != 0) std::printf(" %s %" PRIu64 ",", name_of(r), c.count(op, r));
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  if (o.one_case) {
    show_case(o);
    return 0;
  }
  Comparison c(o.seed);
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::uint64_t index = o.first;
  for (std::uint64_t done = 0;; ++done, index += o.stride) {
    if (o.operations != 0 && done == o.operations) break;
    if (o.operations == 0 && done % 4096 == 0 && elapsed() >= o.seconds) break;
    c.check(index);
  }
  std::printf("compared %" PRIu64
              " operations in %.1f s: %s against %s bit for bit and %s by "
              "NaN-ness, seed %" PRIu64 ", %" PRIu64 " mismatches\n",
              c.operations(), elapsed(), subject_layer().name,
              layer_names(exact_references()).c_str(), layer_names(loose_references()).c_str(),
              o.seed, c.mismatches());
  if (c.mismatches() != 0) {
    std::printf("mismatches by operation:");
    for (int i = 0; i < kOperations; ++i) {
      const auto op = static_cast<Operation>(i);
      if (c.mismatches(op) != 0) std::printf(" %s %" PRIu64 ",", name_of(op), c.mismatches(op));
    }
    std::printf("\n%s(reproduce one: differential --seed %" PRIu64 " --case N)\n",
                c.report().c_str(), o.seed);
    return 1;
  }
  if (o.operations != 0) {
    const std::string missing = c.unreached();
    if (!missing.empty()) {
      print_counts(c);
      std::printf("never reached:\n%s", missing.c_str());
      return 1;
    }
  }
  if (o.counts) print_counts(c);
  return 0;
}
