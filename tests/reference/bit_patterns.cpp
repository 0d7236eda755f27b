/*
 * Turns a seeded stream of 64-bit words into 80-bit operands, doubles and integers weighted
 * towards edge cases, and classifies operands by their bits. biased_exponent and significand
 * supply the parts, which normal, special and any_operand join into a whole value; encoding_of
 * goes the other way, and unit_kind folds its answer into coarser kinds. The generators share no
 * state but the Random passed in, which each draw advances. The same seed therefore repeats the
 * same operands only while the number and order of draws stay as they are.
 */
#include "bit_patterns.h"

#include <bit>
#include <cstdint>
#include <iterator>

namespace differential {
namespace {

// Advances x in place, so repeated calls on one variable give successive words of a sequence. The
// steps after the addition are reversible, so different values of x give different results.
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

// The low `n` bits set, n from 0 to 64.
std::uint64_t low_mask(int n) {
  // Shifting a 64-bit value by 64 is undefined in C++, hence the separate answer for n >= 64. For
  // n = 3 the last branch gives 8 - 1 = 7.
  return n >= 64 ? kOnes : n <= 0 ? 0 : (std::uint64_t{1} << n) - 1;
}

int clamp(int e, int low, int high) {
  return e < low ? low : e > high ? high : e;
}

// --- 128-bit products without a 128-bit type -------------------------------

Wide multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Sums three values below 2^32, so it cannot overflow; its upper half is the carry into the high
  // word. With a = b = 2^64 - 1 it is FFFFFFFE + 1 + 1 = 2^32, which carries 1 and gives high =
  // 2^64 - 2, low = 1.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

int bit_length(Wide w) {
  // Zero has length 0, since countl_zero(0) is 64.
  return w.high != 0 ? 128 - std::countl_zero(w.high) : 64 - std::countl_zero(w.low);
}

// The 64 bits of w that start at its top bit, and how many bits lie below.
std::uint64_t top_64(Wide w, int& below) {
  below = bit_length(w) - 64;
  // A value of 64 bits or fewer comes back unshifted, so the result's top bit may then be clear.
  if (below <= 0) {
    below = 0;
    return w.low;
  }
  // Here low >> below would shift by 64, which is undefined. Otherwise both shifts lie in 1 to 63:
  // high = 1, low = 0 gives below = 1 and the result 2^63.
  if (below == 64) return w.high;
  return (w.high << (64 - below)) | (w.low >> below);
}

// The inverse of an odd number modulo 2^64 (Newton's iteration).
std::uint64_t inverse(std::uint64_t odd) {
  std::uint64_t x = odd;  // right to 3 bits
  // Each pass doubles the number of correct low bits: 3, 6, 12, 24, 48, 96, so five cover all 64.
  // An even number has no inverse to converge to.
  for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
  return x;
}

// --- significands and exponents ----------------------------------------------

// Alternating runs of ones and zeros of random lengths, short or long.
std::uint64_t runs(Random& r) {
  std::uint64_t v = 0;
  bool one = r.coin();
  const int longest = r.coin() ? 4 : 24;
  for (int pos = 64; pos > 0;) {
    // Fills from bit 63 down. A length of at least 1 ends the loop, and one of at most pos keeps
    // the last run inside the word: with pos = 3, a drawn 10 becomes 3.
    const int length = clamp(r.between(1, longest), 1, pos);
    if (one) v |= low_mask(length) << (pos - length);
    pos -= length;
    one = !one;
  }
  return v;
}

// A 64-bit significand with its integer bit set.
std::uint64_t significand(Random& r) {
  switch (r.below(12)) {
    case 0:
      return kOnes;
    case 1:
      return kTop;
    case 2: {
      const int bit = r.between(0, 62);
      return kTop | (std::uint64_t{1} << bit);
    }
    case 3: {
      const int ones = r.between(1, 63);
      return kTop | low_mask(ones);
    }
    case 4: {
      const int zeros = r.between(1, 63);
      return kOnes << zeros;
    }
    case 5:
      return kTop | runs(r);
    case 6: {  // few significant bits
      const int zeros = r.between(1, 63);
      return (kTop | r.next()) & ~low_mask(zeros);
    }
    case 7: {
      const auto step = r.below(4);
      return r.coin() ? kTop + step : kOnes - step;
    }
    default:
      return kTop | r.next();
  }
}

// The low `dropped` bits of s made exactly half their unit, one unit of s
// either side of it, zeros, ones or random: where a rounding that drops
// those bits decides.
std::uint64_t tie_at(Random& r, std::uint64_t s, int dropped) {
  if (dropped <= 0) return s;
  if (dropped > 64) dropped = 64;
  // With dropped = 11 the half is 0x400, and its neighbours are 0x3FF and 0x401.
  const std::uint64_t mask = low_mask(dropped);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  std::uint64_t low;
  switch (r.below(6)) {
    case 0:
    case 1:
      low = half;
      break;
    case 2:
      low = half - 1;
      break;
    case 3:
      // With a single dropped bit, half + 1 would be 2, which the mask turns into 0, so the tie
      // itself is kept instead.
      low = half + (dropped > 1 ? 1 : 0);
      break;
    case 4:
      low = r.coin() ? 0 : mask;
      break;
    default:
      low = r.next();
  }
  return (s & ~mask) | (low & mask);
}

int biased_exponent(Random& r) {
  static const int edges[] = {1,
                              2,
                              63,
                              64,
                              kBias - 1075,
                              kBias - 1074,
                              kBias - 1023,
                              kBias - 1022,
                              kBias - 1,
                              kBias,
                              kBias + 1,
                              kBias + 63,
                              kBias + 64,
                              kBias + 1023,
                              kBias + 1024,
                              kMaxNormal - 1,
                              kMaxNormal};
  switch (r.below(8)) {
    case 0:
    case 1:
    case 2: {
      const int edge = edges[r.below(std::size(edges))];
      const int offset = r.between(-2, 2);
      // Without the clamp, 1 - 2 would leave the normal range below, and 0x7FFE + 2 = 0x8000 would
      // spill into the sign bit.
      return clamp(edge + offset, 1, kMaxNormal);
    }
    case 3:
      return r.between(kBias - 70, kBias + 70);
    default:
      return r.between(1, kMaxNormal);
  }
}

std::uint16_t with_sign(Random& r, int biased) {
  const std::uint16_t sign = r.coin() ? kSign : 0;
  return static_cast<std::uint16_t>(sign | biased);
}

Extended normal(Random& r, int biased, std::uint64_t s) {
  return bits(s | kTop, with_sign(r, clamp(biased, 1, kMaxNormal)));
}

// A finite double, widened exactly by its bits (no layer involved).
Extended widened(double d) {
  const std::uint64_t b = std::bit_cast<std::uint64_t>(d);
  const std::uint16_t sign = (b >> 63) ? kSign : 0;
  const int field = static_cast<int>(b >> 52 & 0x7FF);
  const std::uint64_t fraction = b & low_mask(52);
  if (field == 0) {
    if (fraction == 0) return bits(0, sign);
    // Moves the leading one to bit 63 and lowers the exponent to match. For fraction = 1 the shift
    // is 63 and the exponent kBias - 1022 - 52 = kBias - 1074, the smallest denormal double.
    const int shift = std::countl_zero(fraction);
    return bits(fraction << shift,
                static_cast<std::uint16_t>(sign | (kBias - 1022 - (shift - 11))));
  }
  // The 52 fraction bits land just below the integer bit, in bits 62 to 11. A field of 0x7FF has
  // no branch here, so callers must pass finite doubles.
  return bits(kTop | fraction << 11, static_cast<std::uint16_t>(sign | (field - 1023 + kBias)));
}

double any_double(Random& r) {
  std::uint64_t b;
  switch (r.below(8)) {
    case 0: {  // denormal or zero
      const int ones = r.between(0, 52);
      b = r.coin() ? low_mask(ones) : r.next() & low_mask(52);
      break;
    }
    case 1: {  // at the ends of the range
      static const std::uint64_t edges[] = {0x7FEFFFFFFFFFFFFF, 0x0010000000000000,
                                            0x000FFFFFFFFFFFFF, 0x0000000000000001,
                                            0x3FF0000000000000, 0x3FEFFFFFFFFFFFFF};
      b = edges[r.below(std::size(edges))];
      break;
    }
    case 2: {  // infinities and NaNs, quiet and signalling
      const int payload = r.between(0, 52);
      // A payload of 0 bits leaves an infinity.
      b = 0x7FF0000000000000 | (r.next() & low_mask(payload));
      break;
    }
    default:
      b = r.next();
  }
  if (r.coin()) b ^= kTop;
  return std::bit_cast<double>(b);
}

// --- operands of every encoding ------------------------------------------------

Extended special(Random& r) {
  const std::uint16_t sign = r.coin() ? kSign : 0;
  // At most 62 bits, so the payload never reaches kQuiet or kTop; the cases below set those
  // themselves.
  const int payload_bits = r.between(0, 62);
  const std::uint64_t payload = r.next() & low_mask(payload_bits);
  const std::uint64_t s = significand(r);
  const auto field = [&](int biased) { return static_cast<std::uint16_t>(sign | biased); };
  switch (r.below(10)) {
    case 0:
      return bits(0, sign);  // zero
    case 1: {                // denormal
      const int shift = r.between(1, 63);
      // A shift of 1 to 63 clears the integer bit but keeps at least one bit set, so this is never
      // a zero.
      return bits(s >> shift, sign);
    }
    case 2:
      return bits(s, sign);  // pseudo-denormal
    case 3: {                // unnormal, unnormal zero
      const int biased = biased_exponent(r);
      const int shift = r.between(1, 64);
      return bits(shift >= 64 ? 0 : s >> shift, field(biased));
    }
    case 4:
      return bits(kTop, field(kSpecial));  // infinity
    case 5:
      return bits(kTop | kQuiet | payload, field(kSpecial));  // quiet NaN
    case 6:                                                   // signalling NaN
      // An all-zero payload would encode an infinity, so it becomes 1.
      return bits(kTop | (payload == 0 ? 1 : payload), field(kSpecial));
    case 7: {  // pseudo-infinity, pseudo-NaN
      const std::uint64_t quiet = r.coin() ? kQuiet : 0;
      return bits(payload | quiet, field(kSpecial));
    }
    case 8:
      return bits(kTop | kQuiet, kSign | kSpecial);  // the unit's default NaN
    default:
      return bits(0, field(0));
  }
}

Extended any_operand(Random& r) {
  switch (r.below(16)) {
    case 0:
    case 1:
      return special(r);
    case 2: {
      double d;
      // Draws again until the double is finite, as widened requires.
      do d = any_double(r);
      while ((std::bit_cast<std::uint64_t>(d) >> 52 & 0x7FF) == 0x7FF);
      return widened(d);
    }
    default: {
      // Drawn in its own statement: two draws in one argument list would have no fixed order, and
      // the operands could differ between compilers.
      const int biased = biased_exponent(r);
      return normal(r, biased, significand(r));
    }
  }
}

int exponent_of(Extended x) {
  const int biased = sign_exponent_of(x) & 0x7FFF;
  // Field 0 has the same scale as field 1 and differs only in its clear integer bit, so exponents
  // can be compared directly. Zeros also give 1.
  return biased == 0 ? 1 : biased;
}

std::uint64_t any_integer(Random& r) {
  switch (r.below(6)) {
    case 0: {
      const int bit = r.between(0, 63);
      const auto step = r.below(3);
      // Bit 4 gives 15, 16 or 17; bit 0 gives 0, 1 or 2.
      return (std::uint64_t{1} << bit) + step - 1;
    }
    case 1: {
      const int zeros = r.between(0, 63);
      return r.next() << zeros;  // trailing zeros: exact in fewer bits
    }
    case 2:
      return kOnes - r.below(3);
    default: {
      const int length = r.between(0, 64);
      return r.next() & low_mask(length);
    }
  }
}

Random::Random(std::uint64_t seed) {
  // seed is a local copy that splitmix advances, so the four words all differ and the state cannot
  // be all zero, from which next() would never leave.
  for (auto& s : state_) s = splitmix(seed);
}

std::uint64_t Random::next() {
  // The result and t both need state_[1] as it was before the update, and each later line reads
  // words already changed above it, so the order is part of the stream.
  const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = std::rotl(state_[3], 45);
  return result;
}

std::uint64_t seed_of_case(std::uint64_t seed, std::uint64_t index) {
  // The multiplier is odd, so within one run different indices always give different seeds.
  std::uint64_t x = seed ^ (index * 0xD1B54A32D192ED03ULL);
  return splitmix(x);
}

Encoding encoding_of(Extended x) {
  const std::uint64_t s = significand_of(x);
  const int biased = sign_exponent_of(x) & 0x7FFF;
  const bool integer_bit = (s & kTop) != 0;
  if (biased == 0x7FFF) {
    if (!integer_bit) return s == 0 ? Encoding::PseudoInfinity : Encoding::PseudoNaN;
    // The shift drops the integer bit: kTop alone is an infinity, while kTop | 1 is a signalling
    // NaN.
    if ((s << 1) == 0) return Encoding::Infinity;
    return (s & kQuiet) ? Encoding::QuietNaN : Encoding::SignallingNaN;
  }
  if (biased == 0) {
    if (s == 0) return Encoding::Zero;
    return integer_bit ? Encoding::PseudoDenormal : Encoding::Denormal;
  }
  return integer_bit ? Encoding::Normal : Encoding::Unnormal;
}

const char* name_of(Encoding e) {
  // Indexed by the enumerator's value, so the order must follow Encoding.
  static const char* const names[kEncodings] = {
      "zero",     "denormal",        "pseudo-denormal", "normal",         "unnormal",
      "infinity", "pseudo-infinity", "quiet NaN",       "signalling NaN", "pseudo-NaN"};
  return names[static_cast<int>(e)];
}

int unit_kind(Encoding e) {
  switch (e) {
    case Encoding::Infinity:
      return 1;
    case Encoding::QuietNaN:
      return 2;
    case Encoding::SignallingNaN:
      return 3;
    case Encoding::Unnormal:
    case Encoding::PseudoInfinity:
    case Encoding::PseudoNaN:
      return 4;
    default:
      // Zeros, denormals, pseudo-denormals and normals all count as numbers; an encoding added
      // without a case would too.
      return 0;
  }
}

const char* unit_kind_name(int kind) {
  static const char* const names[kUnitKinds] = {"a number", "an infinity", "a quiet NaN",
                                                "a signalling NaN", "an invalid encoding"};
  // kind must be 0 to 4, as unit_kind returns; it is not checked.
  return names[kind];
}

}  // namespace differential
