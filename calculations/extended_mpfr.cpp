#include "extended_mpfr.h"  // first: it brings <cstdint>, which mpfr.h needs
                            // before it to declare its uintmax_t functions
#include <mpfr.h>

#include <bit>
#include <cstdint>

namespace ext_mpfr {
namespace {

using namespace extended_format;

// MPFR writes x = m x 2^e with 1/2 <= m < 1. The 80-bit format reaches up to
// (1 - 2^-64) x 2^16384 and down to its smallest denormal 2^-16445, which is
// 1/2 x 2^-16444; a double from (1 - 2^-53) x 2^1024 down to 1/2 x 2^-1073.
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;
constexpr mpfr_exp_t kDoubleEmin = -1073;
constexpr mpfr_exp_t kDoubleEmax = 1024;
// Below 2^-16382 the 80-bit format has no normal numbers.
constexpr mpfr_exp_t kSmallestNormalExp = -16381;

std::uint16_t control = kWorkingControlWord;
std::uint16_t status = 0;

// MPFR's exponent range is global. The layer keeps it at the 80-bit range
// (setting it costs more than most operations, so it is not given back after
// each one); a store narrows it to the double's range for its rounding and
// widens it again. Other code using MPFR sets the range it needs.
void set_range(mpfr_exp_t emin, mpfr_exp_t emax) {
  if (mpfr_get_emin() == emin && mpfr_get_emax() == emax) return;
  // The new minimum may lie above the old maximum, or the reverse: widen
  // first, then narrow.
  mpfr_set_emax(mpfr_get_emax_max());
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
}

void extended_range() {
  set_range(kExtendedEmin, kExtendedEmax);
}

// Operands are MPFR variables over a limb of our own (MPFR's custom
// interface): loading one writes the 80-bit significand into it, with no
// conversion and no allocation.
// A 64-bit significand fills one limb on 64-bit processors, two on 32-bit
// ones (least significant first, as MPFR orders them).
static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "limbs of 32 or 64 bits");
constexpr int kLimbs = 64 / GMP_NUMB_BITS;
struct Operand {
  mpfr_t m;
  mp_limb_t limbs[kLimbs] = {};
};

void write_limbs(mp_limb_t* limbs, std::uint64_t significand) {
  for (int i = 0; i < kLimbs; ++i)
    limbs[i] = static_cast<mp_limb_t>(significand >> (GMP_NUMB_BITS * i));
}
std::uint64_t read_limbs(const mp_limb_t* limbs) {
  std::uint64_t significand = 0;
  for (int i = 0; i < kLimbs; ++i)
    significand |= static_cast<std::uint64_t>(limbs[i]) << (GMP_NUMB_BITS * i);
  return significand;
}

// Results: 64 bits for extended values, 53 for the stored double.
struct Registers {
  Operand a, b;
  mpfr_t r, d;
  Registers() {
    mpfr_init2(r, 64);
    mpfr_init2(d, 53);
  }
  ~Registers() { mpfr_clears(r, d, static_cast<mpfr_ptr>(nullptr)); }
  Registers(const Registers&) = delete;
  Registers& operator=(const Registers&) = delete;
};

Registers& registers() {
  static Registers instance;
  return instance;
}

using Kind = OperandKind;

bool is_nan_kind(Kind k) {
  return k == Kind::QuietNaN || k == Kind::SignallingNaN;
}
bool is_invalid_operand(Kind k) {
  return k == Kind::SignallingNaN || k == Kind::Invalid;
}

// Loads a number or an infinity, exactly.
void load(Operand& op, Extended x, Kind kind) {
  const int sign = is_negative(x) ? -1 : 1;
  if (kind == Kind::Infinity) {
    mpfr_custom_init_set(op.m, sign * MPFR_INF_KIND, 0, 64, op.limbs);
    return;
  }
  std::uint64_t significand = significand_bits(x);
  if (significand == 0) {
    mpfr_custom_init_set(op.m, sign * MPFR_ZERO_KIND, 0, 64, op.limbs);
    return;
  }
  // A denormal or pseudo-denormal weighs its significand like exponent 1.
  const int exponent = biased_exponent(x) == 0 ? 1 : biased_exponent(x);
  const int shift = std::countl_zero(significand);
  write_limbs(op.limbs, significand << shift);
  // The value is the limbs / 2^64 x 2^(exponent - bias + 1 - shift).
  mpfr_custom_init_set(op.m, sign * MPFR_REGULAR_KIND, exponent - kBias + 1 - shift, 64, op.limbs);
}

// m holds a value of the 80-bit format (already rounded to it).
Extended encode(mpfr_srcptr m) {
  if (mpfr_nan_p(m)) return default_nan();
  const std::uint16_t sign = mpfr_signbit(m) ? kSignBit : 0;
  if (mpfr_inf_p(m)) return from_bits(kIntegerBit, sign | kExponentMask);
  if (mpfr_zero_p(m)) return from_bits(0, sign);
  const std::uint64_t limb =
      read_limbs(static_cast<const mp_limb_t*>(mpfr_custom_get_significand(m)));
  const mpfr_exp_t e = mpfr_get_exp(m);
  if (e >= kSmallestNormalExp) {
    return from_bits(limb, static_cast<std::uint16_t>(sign | (e - 1 + kBias)));
  }
  // Rounded to the denormals' grid: the bits shifted out are zeros.
  return from_bits(limb >> (kSmallestNormalExp - e), sign);
}

// Rounds the result of an MPFR function, with its ternary value, into the
// current range with gradual underflow.
void round_into_range(mpfr_ptr r, int ternary) {
  ternary = mpfr_check_range(r, ternary, MPFR_RNDN);
  mpfr_subnormalize(r, ternary, MPFR_RNDN);
}

// The flags of one operation, in the unit's bits.
std::uint16_t mpfr_flags_as_unit() {
  std::uint16_t flags = 0;
  if (mpfr_divby0_p()) flags |= kFlagZeroDivide;
  if (mpfr_overflow_p()) flags |= kFlagOverflow;
  return flags;
}

using BinaryFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One operation as the unit does it with every exception masked: the result,
// and the flags it raises in `flags`.
Extended compute(BinaryFunction f, Extended a, Extended b, std::uint16_t& flags) {
  const Kind ka = operand_kind(a), kb = operand_kind(b);
  if (is_invalid_operand(ka) || is_invalid_operand(kb)) {
    flags = kFlagInvalid;
    return default_nan();
  }
  flags = 0;
  if (is_nan_kind(ka) || is_nan_kind(kb)) return default_nan();  // quiet NaNs pass silently
  extended_range();
  Registers& reg = registers();
  load(reg.a, a, ka);
  load(reg.b, b, kb);
  mpfr_clear_flags();
  round_into_range(reg.r, f(reg.r, reg.a.m, reg.b.m, MPFR_RNDN));
  if (mpfr_nan_p(reg.r)) {
    flags = kFlagInvalid;  // inf - inf, 0 x inf, 0 / 0, inf / inf
  } else {
    flags = mpfr_flags_as_unit();
  }
  return encode(reg.r);
}

Extended quiet(BinaryFunction f, Extended a, Extended b) {
  std::uint16_t flags;
  const Extended r = compute(f, a, b, flags);
  status |= flags;
  return r;
}

Extended checked(BinaryFunction f, Extended a, Extended b) {
  std::uint16_t flags;
  const Extended r = compute(f, a, b, flags);
  status = flags;
  raise_for(flags);
  return r;
}

}  // namespace

void reset_unit() {
  control = kWorkingControlWord;
  status = 0;
}

ScopedWorkingState::ScopedWorkingState() : saved_control_(control) {
  control = kWorkingControlWord;
}

ScopedWorkingState::~ScopedWorkingState() {
  status = 0;
  control = saved_control_;
}

std::uint16_t control_word() {
  return control;
}
std::uint16_t pending_flags() {
  return status;
}

Extended from_double(double d) {
  if (d != d) return default_nan();
  extended_range();
  Registers& reg = registers();
  mpfr_set_d(reg.r, d, MPFR_RNDN);  // exact: 53 bits into 64
  return encode(reg.r);
}

std::uint64_t to_integer(Extended x) {
  const Kind kind = operand_kind(x);
  if (kind != Kind::Number) return 0;
  extended_range();
  Registers& reg = registers();
  load(reg.a, x, kind);
  return mpfr_get_uj(reg.a.m, MPFR_RNDZ);
}

namespace {

bool compare(Extended a, Extended b, int (*predicate)(mpfr_srcptr, mpfr_srcptr)) {
  const Kind ka = operand_kind(a), kb = operand_kind(b);
  if ((ka != Kind::Number && ka != Kind::Infinity) || (kb != Kind::Number && kb != Kind::Infinity))
    return false;
  extended_range();
  Registers& reg = registers();
  load(reg.a, a, ka);
  load(reg.b, b, kb);
  return predicate(reg.a.m, reg.b.m) != 0;
}

}  // namespace

bool less(Extended a, Extended b) {
  return compare(a, b, mpfr_less_p);
}
bool less_equal(Extended a, Extended b) {
  return compare(a, b, mpfr_lessequal_p);
}

Extended add(Extended a, Extended b) {
  return quiet(mpfr_add, a, b);
}
Extended sub(Extended a, Extended b) {
  return quiet(mpfr_sub, a, b);
}
Extended mul(Extended a, Extended b) {
  return quiet(mpfr_mul, a, b);
}
Extended div(Extended a, Extended b) {
  return quiet(mpfr_div, a, b);
}

// The sign bit alone changes, whatever the pattern, as with fchs and fabs.
Extended neg(Extended a) {
  return from_bits(significand_bits(a),
                   static_cast<std::uint16_t>(sign_exponent_bits(a) ^ kSignBit));
}
Extended abs(Extended a) {
  return from_bits(significand_bits(a),
                   static_cast<std::uint16_t>(sign_exponent_bits(a) & ~kSignBit));
}

Extended round_to_integer(Extended x) {
  const Kind kind = operand_kind(x);
  if (is_invalid_operand(kind)) {
    status |= kFlagInvalid;
    return default_nan();
  }
  if (kind != Kind::Number) return kind == Kind::Infinity ? x : default_nan();
  extended_range();
  Registers& reg = registers();
  load(reg.a, x, kind);
  mpfr_roundeven(reg.r, reg.a.m);  // exact: an integer below 2^64 fits in 64 bits
  return encode(reg.r);
}

Extended checked_add(Extended a, Extended b) {
  return checked(mpfr_add, a, b);
}
Extended checked_sub(Extended a, Extended b) {
  return checked(mpfr_sub, a, b);
}
Extended checked_mul(Extended a, Extended b) {
  return checked(mpfr_mul, a, b);
}
Extended checked_div(Extended a, Extended b) {
  return checked(mpfr_div, a, b);
}

double store(Extended x) {
  const Kind kind = operand_kind(x);
  status = 0;
  if (is_invalid_operand(kind)) {
    status = kFlagInvalid;
    raise_for(status);
  }
  if (kind == Kind::QuietNaN) return __builtin_nan("");
  Registers& reg = registers();
  extended_range();
  load(reg.a, x, kind);
  const int ternary = mpfr_set(reg.d, reg.a.m, MPFR_RNDN);
  // The 53-bit value may lie outside the double's range: check_range is the
  // one function MPFR allows on such a value, and takes the ternary value so
  // that a rounding near the smallest denormal is not done twice.
  set_range(kDoubleEmin, kDoubleEmax);
  mpfr_clear_flags();
  round_into_range(reg.d, ternary);
  status = mpfr_flags_as_unit();
  const double result = mpfr_get_d(reg.d, MPFR_RNDN);  // exact: the value is a double
  extended_range();
  raise_for(status);
  return result;
}

// The powers of ten up to 10^27 need at most 63 significant bits: each
// product here is exact, and the last operation the only rounding.
Extended scale_exact(std::uint64_t n, int q) {
  const int m = q < 0 ? -q : q;
  Extended power = from_integer(1);
  for (int i = 0; i < m; ++i) power = mul(power, from_integer(10));
  return q < 0 ? div(from_integer(n), power) : mul(from_integer(n), power);
}

void clear_flags() {
  status = 0;
}

#include "decimal_digits_by_operations.inc"

}  // namespace ext_mpfr
