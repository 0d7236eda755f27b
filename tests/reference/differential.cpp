/*
 * Runs one drawn case on a subject layer and on each reference layer, turns whatever comes back,
 * an exception included, into an Outcome, and compares the outcomes bit by bit. A call to check
 * goes through draw_case, then evaluate and run for each layer, then agree; a disagreement goes to
 * mismatch, which builds the report text. The subject's outcome is also classified and tallied by
 * operation, kind of result and operand encodings. unreached reads those tallies against a fixed
 * list, so it tells something only after many calls to check.
 */
#include "differential.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

#include "erreurs.h"

namespace differential {
namespace {

// Indexed by the number evaluate hands to error(): 0, 1 and 2. classify decodes the same numbers,
// so the order here, in evaluate and in classify has to change together; show() indexes with the
// number unchecked.
constexpr const char* kErrorNames[] = {"EInvalidOp", "EZeroDivide", "EOverflow"};

Outcome value(Extended x) {
  Outcome o;
  o.kind = Outcome::Kind::Value;
  o.low = significand_of(x);
  o.high = sign_exponent_of(x);
  // The shift drops the explicit integer bit, so 7FFF:8000000000000000 leaves 0 and counts as an
  // infinity, while 7FFF:C000000000000000 leaves a nonzero fraction and is a NaN.
  o.nan = (o.high & 0x7FFF) == 0x7FFF && (o.low << 1) != 0;
  return o;
}

Outcome stored(double d) {
  Outcome o;
  o.kind = Outcome::Kind::Double;
  o.low = std::bit_cast<std::uint64_t>(d);
  o.nan = d != d;
  return o;
}

Outcome truth(bool t) {
  Outcome o;
  o.kind = Outcome::Kind::Truth;
  o.low = t ? 1 : 0;
  return o;
}

Outcome integer(std::uint64_t n) {
  Outcome o;
  o.kind = Outcome::Kind::Integer;
  o.low = n;
  return o;
}

Outcome digits(DecimalDigits d) {
  Outcome o;
  o.kind = Outcome::Kind::Digits;
  o.low = d.digits;
  // A negative k is kept as its 16-bit pattern: -3 becomes FFFD, and show() casts it back to a
  // signed 16-bit value to print -3.
  o.high = static_cast<std::uint16_t>(d.k);
  return o;
}

Outcome error(int number) {
  Outcome o;
  o.kind = Outcome::Kind::Error;
  o.low = static_cast<std::uint64_t>(number);
  return o;
}

// Each operation reads just its own fields of the case: a and b, or a, d or n, with q for the
// scalings. Errors thrown by the layer are left to evaluate.
Outcome run(const Layer& l, const Case& c) {
  switch (c.op) {
    case Operation::Add:
      return value(l.add(c.a, c.b));
    case Operation::Sub:
      return value(l.sub(c.a, c.b));
    case Operation::Mul:
      return value(l.mul(c.a, c.b));
    case Operation::Div:
      return value(l.div(c.a, c.b));
    case Operation::CheckedAdd:
      return value(l.checked_add(c.a, c.b));
    case Operation::CheckedSub:
      return value(l.checked_sub(c.a, c.b));
    case Operation::CheckedMul:
      return value(l.checked_mul(c.a, c.b));
    case Operation::CheckedDiv:
      return value(l.checked_div(c.a, c.b));
    case Operation::DivByDivisor:
      return value(l.div_by_divisor(c.a, c.b));
    case Operation::Less:
      return truth(l.less(c.a, c.b));
    case Operation::LessEqual:
      return truth(l.less_equal(c.a, c.b));
    case Operation::Store:
      return stored(l.store(c.a));
    case Operation::RoundToInteger:
      return value(l.round_to_integer(c.a));
    case Operation::ToInteger:
      return integer(l.to_integer(c.a));
    case Operation::FromDouble:
      return value(l.from_double(c.d));
    case Operation::FromInteger:
      return value(l.from_integer(c.n));
    case Operation::Neg:
      return value(l.neg(c.a));
    case Operation::Abs:
      return value(l.abs(c.a));
    case Operation::ScaleExact:
      return value(l.scale_exact(c.n, c.q));
    case Operation::ScaleByPowerOfTen:
      return value(l.scale_by_power_of_ten(c.a, c.q));
    case Operation::DecimalDigits:
      return digits(l.decimal_digits(c.a));
    case Operation::ScaleInteger:
      return value(l.scale_integer(c.n, c.q));
  }
  // An Operation without a case above would end here on every layer and give the same default
  // Outcome each time, so the comparison would agree without having run anything. Add the case
  // together with the enumerator.
  return {};
}

std::string hex(Extended x) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, sign_exponent_of(x), significand_of(x));
  return text;
}

}  // namespace

// An error becomes an outcome like any other, so a layer that throws can be compared with one that
// returns a value. Exceptions of other types pass through to the caller of check.
Outcome evaluate(const Layer& layer, const Case& c) {
  try {
    return run(layer, c);
  } catch (const EInvalidOp&) {
    return error(0);
  } catch (const EZeroDivide&) {
    return error(1);
  } catch (const EOverflow&) {
    return error(2);
  }
}

bool agree(const Outcome& s, const Outcome& r, bool exact) {
  if (s.kind != r.kind) return false;
  // Only two NaNs are excused from the bit comparison. A NaN against a number goes on to the next
  // line and differs there.
  if (!exact && s.nan && r.nan) return true;
  // Fields that a kind doesn't use keep their default of 0 on both sides, so one test serves all
  // kinds.
  return s.low == r.low && s.high == r.high;
}

std::string Outcome::show() const {
  // The longest text is that of the digits: 7 characters, up to 20 digits, 3 for " k " and up to 6
  // for the exponent, 36 in all plus the terminator.
  char text[40];
  switch (kind) {
    case Kind::Value:
      return hex(bits(low, high)) + (nan ? " (NaN)" : "");
    case Kind::Double:
      std::snprintf(text, sizeof text, "double %016" PRIX64 "%s", low, nan ? " (NaN)" : "");
      return text;
    case Kind::Truth:
      return low ? "true" : "false";
    case Kind::Integer:
      std::snprintf(text, sizeof text, "%" PRIu64, low);
      return text;
    case Kind::Digits:
      std::snprintf(text, sizeof text, "digits %" PRIu64 " k %d", low,
                    static_cast<std::int16_t>(high));
      return text;
    case Kind::Error:
      return kErrorNames[low];
  }
  return "?";
}

std::string describe(const Case& c) {
  std::string args;
  char text[48];
  switch (c.op) {
    case Operation::Store:
    case Operation::RoundToInteger:
    case Operation::ToInteger:
    case Operation::Neg:
    case Operation::Abs:
    case Operation::DecimalDigits:
      args = hex(c.a);
      break;
    case Operation::ScaleByPowerOfTen:
      std::snprintf(text, sizeof text, ", %d", c.q);
      args = hex(c.a) + text;
      break;
    case Operation::FromDouble:
      std::snprintf(text, sizeof text, "double %016" PRIX64, std::bit_cast<std::uint64_t>(c.d));
      args = text;
      break;
    case Operation::FromInteger:
      std::snprintf(text, sizeof text, "%" PRIu64, c.n);
      args = text;
      break;
    case Operation::ScaleExact:
    case Operation::ScaleInteger:
      std::snprintf(text, sizeof text, "%" PRIu64 ", %d", c.n, c.q);
      args = text;
      break;
    // Covers the operations of two operands. A new operation that takes anything else needs its
    // own case, or its text would show a and b whatever it really read.
    default:
      args = hex(c.a) + ", " + hex(c.b);
  }
  return std::string(name_of(c.op)) + "(" + args + ")";
}

const char* name_of(Result r) {
  // In the order of the Result enumerators, which index it. The fixed size rejects a name too
  // many, but a missing one would leave a null pointer at the end.
  static const char* const names[kResults] = {"normal",
                                              "smallest normal",
                                              "largest",
                                              "denormal",
                                              "zero",
                                              "infinity",
                                              "NaN",
                                              "subnormal double",
                                              "largest double",
                                              "smallest normal double",
                                              "true",
                                              "false",
                                              "integer",
                                              "EInvalidOp",
                                              "EZeroDivide",
                                              "EOverflow"};
  return names[static_cast<int>(r)];
}

Result classify(const Outcome& o) {
  switch (o.kind) {
    case Outcome::Kind::Error:
      return o.low == 0 ? Result::InvalidOp : o.low == 1 ? Result::ZeroDivide : Result::Overflow;
    case Outcome::Kind::Truth:
      return o.low ? Result::True : Result::False;
    case Outcome::Kind::Integer:
      return Result::Integer;
    case Outcome::Kind::Digits:
      return o.low == 0 ? Result::Zero : Result::Integer;
    case Outcome::Kind::Double: {
      // Clears the sign, so -0 counts as a zero and a negative infinity as an infinity.
      const std::uint64_t magnitude = o.low & ~(std::uint64_t{1} << 63);
      // Must come before the magnitude tests: a NaN's magnitude lies above 7FF0000000000000,
      // matches none of them and would fall through to Normal.
      if (o.nan) return Result::NaN;
      if (magnitude == 0) return Result::Zero;
      if (magnitude == 0x7FF0000000000000) return Result::Infinity;
      if (magnitude == 0x7FEFFFFFFFFFFFFF) return Result::LargestDouble;
      if (magnitude == 0x0010000000000000) return Result::SmallestNormalDouble;
      if (magnitude < 0x0010000000000000) return Result::SubnormalDouble;
      return Result::Normal;
    }
    case Outcome::Kind::Value:
      break;
  }
  const int biased = o.high & 0x7FFF;
  if (o.nan) return Result::NaN;
  if (biased == 0x7FFF) return Result::Infinity;
  // Tested before the exponent, so that biased 0 below means a nonzero significand.
  // 0000:8000000000000000 is then a Denormal, although it has the same value as
  // 0001:8000000000000000, the smallest normal.
  if (o.low == 0) return Result::Zero;
  if (biased == 0) return Result::Denormal;
  if (biased == 1 && o.low == std::uint64_t{1} << 63) return Result::SmallestNormal;
  if (biased == 0x7FFE && o.low == ~std::uint64_t{0}) return Result::Largest;
  return Result::Normal;
}

// The layers are held by reference and by pointer, not owned, and must outlive this object. Their
// units are reset here once; check doesn't reset them between cases.
Comparison::Comparison(std::uint64_t seed)
    : seed_(seed),
      subject_(subject_layer()),
      exact_(exact_references()),
      loose_(loose_references()) {
  subject_.reset_unit();
  for (const Layer* l : exact_) l->reset_unit();
  for (const Layer* l : loose_) l->reset_unit();
}

bool Comparison::check(std::uint64_t index) {
  // The generator is made afresh from the seed and the index, so case 17 can be run again without
  // running 0 to 16 first.
  Random r(seed_of_case(seed_, index));
  const Case c = draw_case(r);
  const Outcome s = evaluate(subject_, c);
  ++operations_;
  // Only the subject's result enters the coverage, once per case, however many references there
  // are.
  ++counts_[static_cast<int>(c.op)][static_cast<int>(classify(s))];
  // With one operand, b is filed under Zero, which keeps the table rectangular; unreached
  // therefore looks at b only where takes_two holds.
  const auto b = static_cast<int>(takes_two(c.op) ? encoding_of(c.b) : Encoding::Zero);
  ++encodings_[static_cast<int>(c.op)][static_cast<int>(encoding_of(c.a))][b];
  bool same = true;
  for (const Layer* l : exact_) {
    const Outcome o = evaluate(*l, c);
    // The loop goes on after a disagreement, so a case that differs from two references counts as
    // two mismatches and can give two paragraphs.
    if (!agree(s, o, true)) mismatch(c, index, *l, s, o), same = false;
  }
  for (const Layer* l : loose_) {
    const Outcome o = evaluate(*l, c);
    if (!agree(s, o, false)) mismatch(c, index, *l, s, o), same = false;
  }
  return same;
}

std::uint64_t Comparison::count(Operation op) const {
  std::uint64_t total = 0;
  for (std::uint64_t n : counts_[static_cast<int>(op)]) total += n;
  return total;
}

void Comparison::mismatch(const Case& c, std::uint64_t index, const Layer& reference,
                          const Outcome& subject, const Outcome& expected) {
  ++mismatches_;
  // The counter rises before the test: the first four disagreements of an operation are written
  // out, and from the fifth on they are only counted. This keeps one broken operation from
  // flooding the report.
  if (++mismatches_by_op_[static_cast<int>(c.op)] > 4) return;
  char where[96];
  std::snprintf(where, sizeof where, "seed %" PRIu64 ", case %" PRIu64, seed_, index);
  report_ += describe(c) + ": " + subject_.name + " " + subject.show() + ", " + reference.name +
             " " + expected.show() + "\n    " + where + "\n";
}

namespace {

struct Expected {
  Operation op;
  Result result;
};

// Every (operation, result) the generator is meant to reach.
const std::vector<Expected>& expected_results() {
  using O = Operation;
  using R = Result;
  // Built at the first call and shared by later ones. A result missing from the list may still
  // come up; it just isn't required.
  static const std::vector<Expected> all = [] {
    std::vector<Expected> v;
    for (O op : {O::Add, O::Sub, O::Mul, O::Div, O::DivByDivisor})
      for (R r : {R::Normal, R::Denormal, R::Zero, R::Infinity, R::NaN}) v.push_back({op, r});
    // The checked operations are expected to throw InvalidOp and Overflow where the plain ones
    // above are expected to return a NaN and an infinity.
    for (O op : {O::CheckedAdd, O::CheckedSub, O::CheckedMul, O::CheckedDiv})
      for (R r : {R::Normal, R::Denormal, R::Zero, R::InvalidOp, R::Overflow}) v.push_back({op, r});
    v.push_back({O::CheckedDiv, R::ZeroDivide});
    // Rounded up out of the denormals, or down to the largest value.
    for (O op : {O::Add, O::Mul, O::Div, O::DivByDivisor}) v.push_back({op, R::SmallestNormal});
    for (O op : {O::Add, O::Mul, O::Div}) v.push_back({op, R::Largest});
    // Store is the one operation whose outcome is a double, hence the kinds that only classify's
    // Double branch can return.
    for (R r : {R::Normal, R::Zero, R::Infinity, R::NaN, R::SubnormalDouble, R::LargestDouble,
                R::SmallestNormalDouble, R::InvalidOp, R::Overflow})
      v.push_back({O::Store, r});
    for (R r : {R::Normal, R::Zero, R::Infinity, R::NaN}) v.push_back({O::RoundToInteger, r});
    // No Denormal here: even the smallest subnormal double, 2^-1074, is a normal number in the
    // extended format, whose normals reach down to 2^-16382.
    for (R r : {R::Normal, R::Zero, R::Infinity, R::NaN}) v.push_back({O::FromDouble, r});
    for (O op : {O::Less, O::LessEqual})
      for (R r : {R::True, R::False}) v.push_back({op, r});
    // classify gives Integer for any integer outcome, 0 included, so a Zero could never be met
    // here. FromInteger returns an extended value and does tell the two apart.
    v.push_back({O::ToInteger, R::Integer});
    v.push_back({O::FromInteger, R::Normal});
    v.push_back({O::FromInteger, R::Zero});
    for (O op : {O::Neg, O::Abs})
      for (R r : {R::Normal, R::Denormal, R::Zero, R::Infinity, R::NaN}) v.push_back({op, r});
    v.push_back({O::ScaleExact, R::Normal});
    v.push_back({O::ScaleExact, R::Zero});
    for (R r : {R::Normal, R::Denormal, R::Zero, R::Infinity, R::NaN})
      v.push_back({O::ScaleByPowerOfTen, r});
    for (R r : {R::Normal, R::Denormal, R::Zero, R::Infinity}) v.push_back({O::ScaleInteger, r});
    v.push_back({O::DecimalDigits, R::Integer});
    v.push_back({O::DecimalDigits, R::Zero});
    return v;
  }();
  return all;
}

}  // namespace

std::string Comparison::unreached() const {
  std::string lines;
  const auto line = [&](const std::string& text) { lines += "  " + text + "\n"; };
  for (const Expected& e : expected_results()) {
    if (count(e.op, e.result) == 0)
      line(std::string(name_of(e.op)) + " never gave " + name_of(e.result));
  }
  for (int i = 0; i < kOperations; ++i) {
    const auto op = static_cast<Operation>(i);
    // check files an encoding of a for these operations too, but they aren't held to meet each
    // one.
    if (!takes_two(op) && !takes_any_one(op)) continue;
    // Each encoding on either side; with two operands each pair of the
    // unit's kinds of operand too.
    std::uint64_t as_a[kEncodings] = {}, as_b[kEncodings] = {};
    std::uint64_t kinds[kUnitKinds][kUnitKinds] = {};
    for (int a = 0; a < kEncodings; ++a) {
      for (int b = 0; b < kEncodings; ++b) {
        // One cell feeds three sums: a count of 5 for a pair adds 5 to a's total over every b, to
        // b's total over every a, and to the pair of coarser kinds the two encodings belong to.
        const std::uint64_t n = encodings_[i][a][b];
        as_a[a] += n;
        as_b[b] += n;
        kinds[unit_kind(static_cast<Encoding>(a))][unit_kind(static_cast<Encoding>(b))] += n;
      }
    }
    for (int e = 0; e < kEncodings; ++e) {
      const char* encoding = name_of(static_cast<Encoding>(e));
      if (as_a[e] == 0) line(std::string(name_of(op)) + " never took " + encoding + " as a");
      if (takes_two(op) && as_b[e] == 0)
        line(std::string(name_of(op)) + " never took " + encoding + " as b");
    }
    // takes_two sits in the loop condition, so the pairs are skipped altogether for an operation
    // of one operand, whose b is always filed as Zero.
    for (int ka = 0; takes_two(op) && ka < kUnitKinds; ++ka) {
      for (int kb = 0; kb < kUnitKinds; ++kb) {
        if (kinds[ka][kb] == 0)
          line(std::string(name_of(op)) + " never took " + unit_kind_name(ka) + " and " +
               unit_kind_name(kb));
      }
    }
  }
  return lines;
}

}  // namespace differential
