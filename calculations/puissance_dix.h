// Scaling by a power of ten through three tables of rounded powers.
//
// PuissanceDix(x, n) multiplies x (n > 0) or divides it (n < 0) by up to
// three entries of the tables of puissances_dix_tables.h, each operation
// rounded to extended: the layer's scale_by_power_of_ten. n runs from -5119
// to 5119. Operations are quiet: an overflow gives an infinity, an
// underflow a subnormal or zero.
//
//   PuissanceDix(1, 3)    -> 1000 (exact: powers up to 10^27 are exact)
//   PuissanceDix(1, 33)   -> 10 x (nearest 10^32): C5371912364CE306 x 2^46,
//                            one unit above the value nearest to 10^33
//   PuissanceDix(1, -30)  -> A2425FF75E14FC31 x 2^-163
#pragma once

#include "extended.h"

inline Extended PuissanceDix(Extended x, int n) {
  return ext::scale_by_power_of_ten(x, n);
}
