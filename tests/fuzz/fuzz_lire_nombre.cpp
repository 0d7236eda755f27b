// LireNombre on any bytes. The first byte picks the separator (bit 0: ','
// or '.') and the caller's control word (bits 1-2); the rest is the text.
//
// Properties: a value or EConvertError quoting the text, nothing else; the
// text fails exactly when it is not a number or its digits or value leave
// the extended range (decided here from the text alone, with a margin of a
// unit around the limits); a value is never an infinity or a NaN, has the
// sign of the text, and is zero when all its digits are; it is the nearest
// extended value when the digits form an integer below 2^64 and the scale
// is within 10^+-27, and otherwise within the rounding the steps allow; it
// is, bit for bit, what the MPFR reference layer gives by the same steps
// (the digits accumulated, exactly while below 2^64 and then each step
// rounded, then one exact scaling or PuissanceDix's), so that the shipped
// layer's faster roads to the same value are checked on any text; the
// caller's control word is in force again and no flag is pending, in the
// processor's own unit (x86) and in the layer's state.
#include <cstdint>
#include <string>
#include <string_view>

#include "erreurs.h"
#include "exact.h"
#include "extended.h"
#include "extended_mpfr.h"
#if defined(__i386__) || defined(__x86_64__)
#include "extended_x87.h"
#endif
#include "lire_nombre.h"
#include "require.h"
#include "separateur.h"

namespace {

// The processor's own x87 unit, where there is one: a caller's state that
// LireNombre must give back as it found it, whichever layer computes.
#if defined(__i386__) || defined(__x86_64__)
void reset_unit() {
  ext_x87::reset_unit();
}
void load_control_word(std::uint16_t word) {
  ext_x87::load_control_word(word);
}
std::uint16_t unit_control_word() {
  return ext_x87::control_word();
}
std::uint16_t unit_flags() {
  return ext_x87::pending_flags();
}
#else
void reset_unit() {}
void load_control_word(std::uint16_t) {}
std::uint16_t unit_control_word() {
  return 0;
}
std::uint16_t unit_flags() {
  return 0;
}
#endif

// Working state; start-up state with invalid, zero-divide and overflow
// unmasked (a flag left pending would trap at the next instruction);
// 53-bit precision; rounding towards zero.
constexpr std::uint16_t kCallerWords[] = {0x037F, 0x1332, 0x027F, 0x0F7F};

// The text read by its rules, without the arithmetic.
struct Reading {
  bool number = false;  // the text has the form of a number
  bool negative = false;
  std::string digits;  // integer and fraction digits, leading zeros dropped
  long q = 0;          // the scale: value = digits x 10^q
};

Reading read_form(std::string_view t, char separator) {
  Reading r;
  std::size_t i = 0;
  const auto digit = [&] { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  const auto take_digits = [&](long& count) {
    for (; digit(); ++i, ++count)
      if (!r.digits.empty() || t[i] != '0') r.digits += t[i];
  };
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) r.negative = t[i++] == '-';
  long integer_digits = 0, fraction_digits = 0;
  take_digits(integer_digits);
  bool separator_seen = false;
  if (i < t.size() && t[i] == separator) {
    ++i;
    separator_seen = true;
    take_digits(fraction_digits);
  }
  if (integer_digits == 0 && !separator_seen) return r;
  r.q = -fraction_digits;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool minus = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
    long e = 0;
    while (e < 500 && digit()) e = e * 10 + (t[i++] - '0');
    r.q += minus ? -e : e;
  }
  while (i < t.size() && t[i] == ' ') ++i;
  r.number = i == t.size();
  return r;
}

// The value by the MPFR reference layer, step by step: the digits as a
// whole number, exact while below 2^64 and otherwise each a x 10 + d
// rounded; below the tables' reach zero; then one exact scaling, or the
// tables' steps; negated after "-".
Extended reference_value(const Reading& r) {
  std::uint64_t n = 0;
  bool exact = true;
  Extended a = ext_mpfr::from_integer(0);
  const Extended ten = ext_mpfr::from_integer(10);
  for (char c : r.digits) {
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (exact && (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, d, &n)))
      exact = false;
    a = ext_mpfr::add(ext_mpfr::mul(a, ten), ext_mpfr::from_integer(d));
  }
  Extended v;
  if (r.q < -5119) {
    v = ext_mpfr::from_integer(0);
  } else if (exact && r.q >= -27 && r.q <= 27) {
    v = ext_mpfr::scale_exact(n, static_cast<int>(r.q));
  } else {
    v = ext_mpfr::scale_by_power_of_ten(a, static_cast<int>(r.q));
  }
  return r.negative ? ext_mpfr::neg(v) : v;
}

struct Mpfr {
  mpfr_t exact, got, bound;
  Mpfr() { mpfr_inits2(128, exact, got, bound, static_cast<mpfr_ptr>(nullptr)); }
  ~Mpfr() { mpfr_clears(exact, got, bound, static_cast<mpfr_ptr>(nullptr)); }
};

void check_value(const Reading& r, Extended v, std::string_view text) {
  require(ext::biased_exponent(v) != 0x7FFF, "never an infinity or a NaN", text);
  require(v == reference_value(r), "the reference layer's value, by the same steps", text);
  require(ext::biased_exponent(v) == 0 || (ext::significand_bits(v) >> 63) == 1,
          "a normal value has its integer bit", text);
  require(ext::is_negative(v) == r.negative, "the sign of the text", text);
  const bool zero = ext::biased_exponent(v) == 0 && ext::significand_bits(v) == 0;
  if (r.digits.empty()) {
    require(zero, "zero digits give zero", text);
    return;
  }
  if (r.q < -5119) return;  // beyond the tables: zero, or the true value
  const long magnitude = static_cast<long>(r.digits.size()) - 1 + r.q;
  if (magnitude < -4931) return;  // among the denormals: little precision left
  require(!zero, "a value above the denormals is not zero", text);

  static Mpfr m;
  wide_range();
  set_decimal(m.exact, r.digits, r.q);
  if (r.negative) mpfr_neg(m.exact, m.exact, MPFR_RNDN);
  set_extended(m.got, v);
  const bool integer_below_2_64 =
      r.digits.size() < 20 || (r.digits.size() == 20 && r.digits <= "18446744073709551615");
  if (integer_below_2_64 && r.q >= -27 && r.q <= 27) {
    mpfr_prec_round(m.exact, 64, MPFR_RNDN);
    require(mpfr_equal_p(m.exact, m.got), "the nearest extended value", text);
    return;
  }
  // Each digit past 2^64 costs two roundings, the scaling three more and the
  // three table entries theirs: a relative error of (2 x digits + 6) x 2^-64
  // at most; checked with a margin of two.
  mpfr_sub(m.bound, m.got, m.exact, MPFR_RNDN);
  mpfr_div(m.bound, m.bound, m.exact, MPFR_RNDN);
  mpfr_abs(m.bound, m.bound, MPFR_RNDN);
  mpfr_mul_2si(m.bound, m.bound, 63, MPFR_RNDN);
  require(mpfr_cmp_ui(m.bound, 2 * r.digits.size() + 6) <= 0, "within the rounding of the steps",
          text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) ? ',' : '.';
  const std::uint16_t caller = kCallerWords[(data[0] >> 1) & 3];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Reading r = read_form(text, separator);
  const long significant = static_cast<long>(r.digits.size());
  const long magnitude = significant - 1 + r.q;
  const bool in_range =
      r.digits.empty() || (significant <= 4932 && (magnitude <= 4930 || r.q < -5119));
  const bool out_of_range =
      !r.digits.empty() && (significant >= 4934 || (magnitude >= 4933 && r.q >= -5119));

  SeparateurDecimal = separator;
  reset_unit();
  ext::reset_unit();
  load_control_word(caller);
  const std::uint16_t word_before = unit_control_word();  // reserved bits as the unit keeps them
  const std::uint16_t layer_word_before = ext::control_word();
  bool failed = false;
  Extended v{};
  try {
    v = LireNombre(text);
  } catch (const EConvertError& e) {
    failed = true;
    const std::string message =
        "'" + std::string(text) + "' n'est pas une valeur en virgule flottante correcte";
    require(e.message() == message, "the message quotes the text unchanged", text);
  } catch (...) {
    require(false, "nothing but EConvertError", text);
  }
  const std::uint16_t word_after = unit_control_word();
  const std::uint16_t flags_after = unit_flags();
  const std::uint16_t layer_word_after = ext::control_word();
  const std::uint16_t layer_flags_after = ext::pending_flags();
  reset_unit();
  ext::reset_unit();
  require(word_after == word_before && layer_word_after == layer_word_before,
          "the caller's control word again", text);
  require(flags_after == 0 && layer_flags_after == 0, "no flag pending", text);

  if (!r.number) {
    require(failed, "a text that is not a number fails", text);
    return 0;
  }
  if (in_range) require(!failed, "a number within the range is read", text);
  if (out_of_range) require(failed, "a number beyond the range fails", text);
  if (!failed) check_value(r, v, text);
  return 0;
}
