// 64 x 64 -> 128-bit products and 128 / 64-bit quotients on 64-bit integers.
//
// Where the compiler has a 128-bit integer type (64-bit targets) each is one
// or two instructions; elsewhere (32-bit ARM, 32-bit x86) they are done in
// 32-bit halves, with the same results.
//   multiply_wide(2^63, 6)                  -> {hi 3, lo 0}
//   divide_wide(1, 0, 3, r) (2^64 / 3)      -> 6148914691236517205, r = 1
//   divide_by_reciprocal(1, 0, 2^63 + 1, reciprocal(2^63 + 1), r)
//                                           -> 1, r = 2^63 - 1
#pragma once

#include <bit>
#include <cstdint>

namespace wide {

struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

// The same in 32-bit halves, for targets without a 128-bit type; always
// compiled, so that the tests check it on every processor.
constexpr U128 multiply_wide_halves(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xFFFFFFFF, a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xFFFFFFFF, b_hi = b >> 32;
  const std::uint64_t lo_lo = a_lo * b_lo;
  const std::uint64_t hi_lo = a_hi * b_lo;
  const std::uint64_t lo_hi = a_lo * b_hi;
  const std::uint64_t hi_hi = a_hi * b_hi;
  const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFF) + lo_hi;
  return {hi_hi + (hi_lo >> 32) + (middle >> 32), (middle << 32) | (lo_lo & 0xFFFFFFFF)};
}

// Long division in base 2^32 with a normalised divisor (Knuth's algorithm
// D for a two-digit quotient); hi < d.
constexpr std::uint64_t divide_wide_halves(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                                           std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const int s = std::countl_zero(d);
  d <<= s;
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
  const std::uint64_t n32 = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
  const std::uint64_t n10 = lo << s;
  const std::uint64_t n1 = n10 >> 32, n0 = n10 & 0xFFFFFFFF;

  std::uint64_t q1 = n32 / d1;
  std::uint64_t rhat = n32 - q1 * d1;
  while (q1 >= kBase || q1 * d0 > ((rhat << 32) | n1)) {
    --q1;
    rhat += d1;
    if (rhat >= kBase) break;
  }
  const std::uint64_t n21 = (n32 << 32) + n1 - q1 * d;

  std::uint64_t q0 = n21 / d1;
  rhat = n21 - q0 * d1;
  while (q0 >= kBase || q0 * d0 > ((rhat << 32) | n0)) {
    --q0;
    rhat += d1;
    if (rhat >= kBase) break;
  }
  remainder = ((n21 << 32) + n0 - q0 * d) >> s;
  return (q1 << 32) | q0;
}

constexpr U128 multiply_wide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return multiply_wide_halves(a, b);
#endif
}

// x x 2, the top bit lost: in words, for targets without a 128-bit type,
// and as one add with carry where there is one.
constexpr U128 doubled_in_words(U128 x) {
  return {(x.hi << 1) | (x.lo >> 63), x.lo << 1};
}
constexpr U128 doubled(U128 x) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 v = static_cast<unsigned __int128>(x.hi) << 64 | x.lo;
  return {static_cast<std::uint64_t>((v + v) >> 64), static_cast<std::uint64_t>(v + v)};
#else
  return doubled_in_words(x);
#endif
}

// (hi x 2^64 + lo) / d and its remainder; needs hi < d, so that the
// quotient fits 64 bits.
constexpr std::uint64_t divide_wide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                                    std::uint64_t& remainder) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
  const auto q = static_cast<std::uint64_t>(n / d);
  remainder = lo - q * d;
  return q;
#else
  return divide_wide_halves(hi, lo, d, remainder);
#endif
}

// The reciprocal of a normalised divisor d (top bit set) for
// divide_by_reciprocal: floor((2^128 - 1) / d) - 2^64.
constexpr std::uint64_t reciprocal(std::uint64_t d) {
  std::uint64_t remainder = 0;
  return divide_wide(~d, ~std::uint64_t{0}, d, remainder);
}

// (hi x 2^64 + lo) / d and its remainder, as divide_wide, for a normalised d
// whose reciprocal is known: two multiplications instead of a division
// (Moller and Granlund, "Improved division by invariant integers", 2011).
constexpr std::uint64_t divide_by_reciprocal(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                                             std::uint64_t d_reciprocal, std::uint64_t& remainder) {
  U128 q = multiply_wide(d_reciprocal, hi);
  q.lo += lo;
  q.hi += hi + (q.lo < lo ? 1 : 0) + 1;
  std::uint64_t r = lo - q.hi * d;
  if (r > q.lo) {
    --q.hi;
    r += d;
  }
  if (r >= d) {
    ++q.hi;
    r -= d;
  }
  remainder = r;
  return q.hi;
}

}  // namespace wide
