// How gtest shows an InlineText in a failure, and the expected text beside
// it: both quoted, as it shows a C string beside a std::string (by default a
// C string compared with another type shows as its address).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "inline_text.h"

inline void PrintTo(const InlineText& text, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(text.view()));
}

namespace testing::internal {

template <>
class FormatForComparison<const char*, InlineText> {
 public:
  static std::string Format(const char* value) { return ::testing::PrintToString(value); }
};
template <>
class FormatForComparison<char*, InlineText> {
 public:
  static std::string Format(char* value) { return ::testing::PrintToString(value); }
};

}  // namespace testing::internal
