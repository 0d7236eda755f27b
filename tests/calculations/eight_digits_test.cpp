// Eight digits at once: the count of leading digits for every byte at every
// place, their value for every count, and the last bytes of a text.
#include "eight_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using eight_digits::leading_digits;
using eight_digits::load_eight;
using eight_digits::load_last;
using eight_digits::value_of_first;

// Every byte value at every one of the eight places, digits before it and
// any bytes after: the count stops there exactly when the byte is no digit.
TEST(EightDigits, EveryByteAtEveryPlace) {
  for (int place = 0; place < 8; ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      for (const char after : {'0', '9', '\xFF', '\x00', '/', ':'}) {
        std::string bytes = std::string(8, after);
        for (int i = 0; i < place; ++i) bytes[i] = static_cast<char>('1' + i);
        bytes[place] = static_cast<char>(byte);
        const bool digit = byte >= '0' && byte <= '9';
        const int expected =
            !digit ? place : place + 1 + (after >= '0' && after <= '9' ? 7 - place : 0);
        ASSERT_EQ(leading_digits(load_eight(bytes.data())), expected)
            << "byte " << byte << " at " << place << " before " << static_cast<int>(after);
      }
    }
  }
}

TEST(EightDigits, ValueOfTheFirstDigits) {
  const std::string digits = "98765432";
  for (int count = 1; count <= 8; ++count) {
    std::string bytes = digits.substr(0, count) + std::string(8 - count, 'E');
    EXPECT_EQ(value_of_first(load_eight(bytes.data()), count), std::stoull(digits.substr(0, count)))
        << count;
  }
  EXPECT_EQ(value_of_first(load_eight("00000042"), 8), 42u);
  EXPECT_EQ(value_of_first(load_eight("99999999"), 8), 99999999u);
  EXPECT_EQ(value_of_first(load_eight("09.....\x01"), 2), 9u);
}

// The last bytes of a text, with zeros above them: what is past the text's
// end is never read, so the count stops at the end.
TEST(EightDigits, TheLastBytesOfAText) {
  const std::string text = "1234.6789";
  const char* end = text.data() + text.size();
  for (int count = 1; count <= 7; ++count) {
    const std::uint64_t x = load_last(end, count);
    EXPECT_EQ(x >> (8 * count), 0u) << count;
    const int digits = count <= 4 ? count : count - 5;  // ".6789", "4.6789", "34.6789"
    EXPECT_EQ(leading_digits(x), digits) << count;
    if (digits > 0) {
      EXPECT_EQ(value_of_first(x, digits), std::stoull(text.substr(text.size() - count, digits)))
          << count;
    }
  }
}

}  // namespace
