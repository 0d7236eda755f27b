// The texts' own type: read as a view, converted to a string, assigned into
// the panels' strings without a new buffer when theirs is large enough.
#include "inline_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "print_inline_text.h"
#include "separateur.h"
#include "texte_nombre.h"

namespace {

TEST(InlineText, ReadsAsAViewAndConvertsToAString) {
  const InlineText t("1,5E-7");
  EXPECT_EQ(t.view(), "1,5E-7");
  EXPECT_EQ(t.size(), 6u);
  EXPECT_TRUE(t == "1,5E-7");
  EXPECT_FALSE(t == "1,5E-");
  const std::string s = t;
  EXPECT_EQ(s, "1,5E-7");
  const std::string_view v = t;
  EXPECT_EQ(v, "1,5E-7");
  std::ostringstream out;
  out << t;
  EXPECT_EQ(out.str(), "1,5E-7");
}

TEST(InlineText, AStringAssignedATextKeepsItsBuffer) {
  SeparateurDecimal = ',';
  std::string panneau(40, 'x');
  const char* const tampon = panneau.data();
  panneau = TexteGeneral(ext::from_double(1.0 / 3.0));
  EXPECT_EQ(panneau, "0,333333333333333");
  EXPECT_EQ(panneau.data(), tampon);
  panneau = TexteFixe(ext::from_double(18.571428571428573), 3, 2);
  EXPECT_EQ(panneau, "18,60");
  EXPECT_EQ(panneau.data(), tampon);
  SeparateurDecimal = '.';
}

TEST(InlineText, TheLongestTextFits) {
  // Sign, 18 integer digits, a separator of 4 bytes, 18 decimals.
  SeparateurDecimal = "\xF0\x9F\x98\x80";
  const InlineText t = TexteFixe(ext::neg(ext::from_integer(999999999999999999)), 18, 18);
  EXPECT_EQ(t.size(), InlineText::kLongest);
  EXPECT_EQ(t.view(),
            "-999999999999999999\xF0\x9F\x98\x80"
            "000000000000000000");
  SeparateurDecimal = '.';
}

}  // namespace
