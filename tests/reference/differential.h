// One case run on every layer and the outcomes compared: the subject's
// against each exact reference bit for bit (NaN payloads and signs
// included), against each loose reference with any NaN standing for any
// other. An outcome is a value's bits, a double's bits, a truth value, an
// integer, decimal digits with their exponent, or the kind of error thrown.
//
//   Comparison c(20240605);
//   c.check(17);       // case 17: true when every layer agrees
//   c.report()         // "mul(3FFF:8000000000000001, ...): soft 3FFF:..., x87 ...
//                      //    seed 20240605, case 17" for each disagreement
//   c.unreached()      // "" once a million cases ran: every kind of result and
//                      // every encoding of operand the generator aims at came up
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "layers.h"
#include "operands.h"

namespace differential {

struct Outcome {
  enum class Kind : std::uint8_t { Value, Double, Truth, Integer, Digits, Error };
  Kind kind = Kind::Value;
  std::uint64_t low = 0;   // significand, double bits, truth, integer, error number
  std::uint16_t high = 0;  // sign and exponent of a value, the digits' exponent
  bool nan = false;

  std::string show() const;
};

Outcome evaluate(const Layer& layer, const Case& c);
// `exact`: NaN payloads count; otherwise any NaN is the same as any other.
bool agree(const Outcome& subject, const Outcome& reference, bool exact);
// "add(3FFF:8000000000000000, 3FBF:8000000000000000)", "store(43FE:...)".
std::string describe(const Case& c);

// What the subject's results covered: for each operation, how often each
// kind of result came out (a denormal, an infinity, each error...).
enum class Result : std::uint8_t {
  Normal,
  SmallestNormal,
  Largest,
  Denormal,
  Zero,
  Infinity,
  NaN,
  SubnormalDouble,
  LargestDouble,
  SmallestNormalDouble,
  True,
  False,
  Integer,
  InvalidOp,
  ZeroDivide,
  Overflow,
};
constexpr int kResults = static_cast<int>(Result::Overflow) + 1;
const char* name_of(Result r);
Result classify(const Outcome& o);

class Comparison {
 public:
  explicit Comparison(std::uint64_t seed);

  // Draws case `index` of the seed, runs it on every layer and compares.
  bool check(std::uint64_t index);

  std::uint64_t operations() const { return operations_; }
  std::uint64_t mismatches() const { return mismatches_; }
  // The first disagreements of each operation, one paragraph each.
  const std::string& report() const { return report_; }
  std::uint64_t count(Operation op, Result r) const {
    return counts_[static_cast<int>(op)][static_cast<int>(r)];
  }
  std::uint64_t count(Operation op) const;
  // How often each operation took operands of those encodings (b's is
  // Encoding::Zero for the operations of one operand).
  std::uint64_t count(Operation op, Encoding a, Encoding b) const {
    return encodings_[static_cast<int>(op)][static_cast<int>(a)][static_cast<int>(b)];
  }
  // The operations, their kinds of result and their operands' kinds and
  // encodings that this run never met, one line each.
  std::string unreached() const;
  std::uint64_t mismatches(Operation op) const { return mismatches_by_op_[static_cast<int>(op)]; }

 private:
  void mismatch(const Case& c, std::uint64_t index, const Layer& reference, const Outcome& subject,
                const Outcome& expected);

  std::uint64_t seed_;
  std::uint64_t operations_ = 0;
  std::uint64_t mismatches_ = 0;
  std::string report_;
  std::array<std::array<std::uint64_t, kResults>, kOperations> counts_{};
  std::array<std::uint64_t, kOperations> mismatches_by_op_{};
  std::array<std::array<std::array<std::uint64_t, kEncodings>, kEncodings>, kOperations>
      encodings_{};
  const Layer& subject_;
  std::vector<const Layer*> exact_;
  std::vector<const Layer*> loose_;
};

}  // namespace differential
