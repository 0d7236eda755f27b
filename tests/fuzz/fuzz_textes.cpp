// TexteGeneral and TexteFixe on any finite 80-bit value. Input: ten bytes
// of the pattern (significand, then sign and exponent), the precision as a
// signed byte (out-of-range values clamp to 2..18), the decimals (byte mod
// 19), and a byte whose bit 0 picks the separator (',' or '.').
//
// Properties of each text: only 0-9, "-", the separator and "E", in the
// shape of a number; no minus sign on a zero; within half a unit of its last
// significant shown digit of the value (plus the 18-digit first stage's
// own rounding); read back with LireNombre, it gives a value as close,
// or fails only when the text lies beyond the extended range. The caller's
// floating-point state is untouched.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "erreurs.h"
#include "exact.h"
#include "extended.h"
#include "lire_nombre.h"
#include "require.h"
#include "separateur.h"
#include "texte_nombre.h"

namespace {

// A text taken apart: sign, digits (without separator), the power of ten of
// the last digit, and the power of ten of the first non-zero digit.
struct Shape {
  bool ok = false;
  bool negative = false;
  bool scientific = false;
  std::string digits;
  long last = 0;   // the last digit stands for 10^last
  long first = 0;  // the first non-zero digit stands for 10^first
  bool zero = true;
};

Shape take_apart(std::string_view t, char separator) {
  Shape s;
  std::size_t i = 0;
  const auto digit = [&] { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  if (i < t.size() && t[i] == '-') s.negative = true, ++i;
  std::size_t integer_digits = 0, fraction_digits = 0;
  while (digit()) s.digits += t[i++], ++integer_digits;
  if (integer_digits == 0) return s;
  if (i < t.size() && t[i] == separator) {
    ++i;
    while (digit()) s.digits += t[i++], ++fraction_digits;
    if (fraction_digits == 0) return s;
  }
  long exponent = 0;
  if (i < t.size() && t[i] == 'E') {
    s.scientific = true;
    ++i;
    const bool minus = i < t.size() && t[i] == '-';
    if (minus) ++i;
    std::size_t exponent_digits = 0;
    while (digit() && exponent_digits < 6)
      exponent = exponent * 10 + (t[i++] - '0'), ++exponent_digits;
    if (exponent_digits == 0) return s;
    if (minus) exponent = -exponent;
  }
  if (i != t.size()) return s;
  s.ok = true;
  s.last = exponent - static_cast<long>(fraction_digits);
  if (s.scientific) s.last = exponent - static_cast<long>(s.digits.size() - 1);
  const std::size_t nonzero = s.digits.find_first_not_of('0');
  s.zero = nonzero == std::string::npos;
  if (!s.zero) s.first = s.last + static_cast<long>(s.digits.size() - 1 - nonzero);
  return s;
}

struct Mpfr {
  mpfr_t x, shown, back, unit, slack, difference;
  Mpfr() {
    mpfr_inits2(320, x, shown, back, unit, slack, difference, static_cast<mpfr_ptr>(nullptr));
  }
  ~Mpfr() { mpfr_clears(x, shown, back, unit, slack, difference, static_cast<mpfr_ptr>(nullptr)); }
};

// |a - b| <= unit / 2 + slack
bool close(Mpfr& m, mpfr_srcptr a, mpfr_srcptr b) {
  mpfr_sub(m.difference, a, b, MPFR_RNDN);
  mpfr_abs(m.difference, m.difference, MPFR_RNDN);
  mpfr_sub(m.difference, m.difference, m.slack, MPFR_RNDN);
  mpfr_mul_2ui(m.difference, m.difference, 1, MPFR_RNDN);
  return mpfr_lessequal_p(m.difference, m.unit);
}

void check_text(Extended x, const std::string& text, char separator, int precision, bool fixed,
                int decimals) {
  std::string detail = text;
  detail += fixed ? " (fixed, " + std::to_string(precision) + ", " + std::to_string(decimals) + ")"
                  : " (general)";
  for (char c : text) {
    require((c >= '0' && c <= '9') || c == '-' || c == separator || c == 'E',
            "only digits, '-', the separator and 'E'", detail);
  }
  const Shape s = take_apart(text, separator);
  require(s.ok, "the shape of a number", detail);
  require(!(s.zero && s.negative), "no minus sign on a zero", detail);
  if (fixed && !s.scientific) {
    const std::size_t point = text.find(separator);
    const int shown_decimals =
        point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    require(shown_decimals == decimals, "exactly the decimals asked", detail);
  }

  // The last significant digit: in the fixed format, zeros after the
  // precision's last digit only fill the places.
  long last = s.last;
  if (fixed && !s.scientific)
    last = s.zero ? -decimals : std::max<long>(-decimals, s.first - precision + 1);

  static Mpfr m;
  wide_range();
  set_extended(m.x, x);
  set_decimal(m.shown, s.digits, s.last);
  if (s.negative) mpfr_neg(m.shown, m.shown, MPFR_RNDN);
  set_power_of_ten(m.unit, last);
  // The first stage's 18 digits are themselves rounded: up to about one unit
  // of the 18th digit, below 10^-17 of the value; 2 x 10^-17 is allowed.
  mpfr_abs(m.slack, m.x, MPFR_RNDN);
  mpfr_mul_d(m.slack, m.slack, 2e-17, MPFR_RNDU);
  require(close(m, m.shown, m.x), "within half a unit of the last shown digit", detail);

  SeparateurDecimal = separator;
  Extended back{};
  try {
    back = LireNombre(text);
  } catch (const EConvertError&) {
    // Only a text at the largest extended value or beyond may fail (its
    // scaling rounds, so a hair below may overflow too).
    mpfr_set_uj_2exp(m.back, ~std::uint64_t{0}, 16384 - 64, MPFR_RNDN);
    mpfr_mul_2si(m.difference, m.back, -58, MPFR_RNDN);
    mpfr_sub(m.back, m.back, m.difference, MPFR_RNDN);
    mpfr_abs(m.difference, m.shown, MPFR_RNDN);
    require(mpfr_greater_p(m.difference, m.back), "reading the text back fails only past the range",
            detail);
    return;
  }
  set_extended(m.back, back);
  // Reading back adds its own roundings: a few units of 2^-64 of the value,
  // or a denormal's last place.
  mpfr_abs(m.difference, m.shown, MPFR_RNDN);
  mpfr_mul_2si(m.difference, m.difference, -58, MPFR_RNDU);
  mpfr_add(m.slack, m.slack, m.difference, MPFR_RNDU);
  mpfr_set_ui_2exp(m.difference, 1, -16445, MPFR_RNDU);
  mpfr_add(m.slack, m.slack, m.difference, MPFR_RNDU);
  require(close(m, m.back, m.x), "read back within half a unit of the last shown digit", detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[13] = {};
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  // Finite values only, each as the unit holds it: the integer bit set
  // exactly when the exponent field is not 0.
  if ((sign_exponent & 0x7FFF) == 0x7FFF) sign_exponent ^= 1;
  if ((sign_exponent & 0x7FFF) != 0) significand |= std::uint64_t{1} << 63;
  const int precision = static_cast<std::int8_t>(bytes[10]);
  const int decimals = bytes[11] % 19;
  const char separator = (bytes[12] & 1) ? ',' : '.';

  ext::reset_unit();
  const Extended x = ext::from_bits(significand, sign_exponent);
  SeparateurDecimal = separator;
  const std::string general = TexteGeneral(x);
  const std::string fixed = TexteFixe(x, precision, decimals);
  require(ext::control_word() == 0x037F && ext::pending_flags() == 0,
          "the floating-point state untouched", general);
  check_text(x, general, separator, 15, false, 0);
  check_text(x, fixed, separator, std::clamp(precision, 2, 18), true, decimals);
  return 0;
}
