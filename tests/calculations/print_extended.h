// How gtest shows an Extended in a failure: sign-and-exponent word, then
// significand, in hexadecimal ("3FFF:8000000000000000" for 1).
#pragma once

#include <cstdio>
#include <ostream>

#include "extended_format.h"

inline void PrintTo(const Extended& x, std::ostream* os) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", x.sign_exponent,
                static_cast<unsigned long long>(x.significand));
  *os << text;
}
