// The three tables of rounded powers of ten that PuissanceDix scales by, and
// which entries a scaling by 10^n takes; no arithmetic, so that every
// extended layer can build on them.
//
// A scaling by 10^n (n from -5119 to 5119) takes up to three entries, in
// this order, multiplying when n > 0 and dividing when n < 0:
//   10^(|n| mod 32)                 kPremiere, 10^0 .. 10^31 (exact up to 10^27)
//   10^(32 x ((|n| / 32) mod 16))   kDeuxieme, 10^32 .. 10^480
//   10^(512 x (|n| / 512))          kTroisieme, 10^512 .. 10^4608
//   facteurs(33)    -> premiere 1, deuxieme 1 (10^32), troisieme 0 (none)
//   facteurs(-600)  -> premiere 24, deuxieme 3 (10^64), troisieme 1 (10^512)
#pragma once

#include "extended_format.h"

namespace puissances_dix {
#include "puissances_dix_table.inc"

// Indexes of the entries, 0 for none in the second and third tables (entry
// i of those tables is element i - 1); the first table's entry is always
// taken, 10^0 included.
struct Facteurs {
  int premiere;
  int deuxieme;
  int troisieme;
};
constexpr Facteurs facteurs(int n) {
  const int m = n < 0 ? -n : n;
  return {m % 32, (m / 32) % 16, m / 512};
}

}  // namespace puissances_dix
