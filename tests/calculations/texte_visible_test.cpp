// Texts quoted in messages: nothing in them can drive a terminal.
#include "texte_visible.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TexteVisible, ControlsAndBytesThatAreNoUtf8AreShownAsEscapes) {
  const struct {
    std::string octets, visible;
  } cas[] = {
      {"Nb ?", "Nb ?"},
      {"zéro ٫ ✓", "zéro ٫ ✓"},
      {"\x1b]0;TITRE\a\x1b[2J", "\\x1b]0;TITRE\\x07\\x1b[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"x\ry\tz\n", "x\\ry\\tz\\n"},
      {"\x7f", "\\x7f"},
      {"\xC2\x9B"
       "2J",
       "\\xc2\\x9b2J"},          // U+009B, the 8-bit CSI
      {"\xC2\xA0", "\xC2\xA0"},  // U+00A0 is no control
      {"\xE9t\xC3\xA9", "\\xe9té"},
      {"\xC0\xAF", "\\xc0\\xaf"},           // an overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xE2\x82", "\\xe2\\x82"},           // a character cut short
      {"a\\x1b", "a\\\\x1b"},               // a backslash is doubled: escapes stay unambiguous
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.visible);
    EXPECT_EQ(TexteVisible(c.octets), c.visible);
  }
}

TEST(LongueurUnite, ACharacterOrOneByte) {
  EXPECT_EQ(LongueurUnite("é", 0), 2u);
  EXPECT_EQ(LongueurUnite("\xF0\x9F\x94\x8B", 0), 4u);
  EXPECT_EQ(LongueurUnite("\xF0\x9F\x94", 0), 1u);
  EXPECT_EQ(LongueurUnite("\x80\x80", 0), 1u);
}

}  // namespace
