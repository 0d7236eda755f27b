// The unit's own state around the calculations, on the x87 layer: the
// caller's control word comes back and no exception flag is left pending,
// whatever a conversion or a checked operation did inside.
#include <gtest/gtest.h>

#include <cstdint>

#include "erreurs.h"
#include "extended_x87.h"
#include "lire_nombre.h"
#include "print_inline_text.h"
#include "separateur.h"
#include "texte_nombre.h"

namespace {

constexpr std::uint16_t kInexact = 0x20;
constexpr std::uint16_t kSinglePrecision = 0x007F;

// Leaves the inexact flag pending, as a caller's own arithmetic would.
void raise_inexact() {
  volatile long double un = 1, trois = 3;
  volatile long double tiers = un / trois;
  (void)tiers;
}

TEST(UniteX87, ErrorsLeaveNoFlagPending) {
  ext_x87::reset_unit();
  EXPECT_THROW(ext_x87::checked_div(ext_x87::from_double(1), ext_x87::from_double(0)), EZeroDivide);
  // Later operations start clean: the next one decides on its own flags.
  EXPECT_EQ(ext_x87::checked_add(ext_x87::from_double(1), ext_x87::from_double(2)),
            ext_x87::from_double(3));
  EXPECT_EQ(ext_x87::control_word(), 0x037F);
}

TEST(UniteX87, ScopedWorkingStateRestoresTheCallersControlWord) {
  ext_x87::reset_unit();
  ext_x87::load_control_word(kSinglePrecision);
  {
    ext_x87::ScopedWorkingState etat;
    EXPECT_EQ(ext_x87::control_word(), 0x037F);
    // 1/3 to 64 bits, not to 24.
    EXPECT_EQ(ext_x87::div(ext_x87::from_double(1), ext_x87::from_double(3)),
              (Extended{0xAAAAAAAAAAAAAAAB, 0x3FFD}));
  }
  EXPECT_EQ(ext_x87::control_word(), kSinglePrecision);
  ext_x87::reset_unit();
}

TEST(UniteX87, ScaleExactWorksInTheWorkingStateAndRaisesNoFlag) {
  ext_x87::reset_unit();
  ext_x87::load_control_word(kSinglePrecision);
  EXPECT_EQ(ext_x87::scale_exact(12, -1), (Extended{0x999999999999999A, 0x3FFF}));
  EXPECT_EQ(ext_x87::control_word(), kSinglePrecision);
  EXPECT_EQ(ext_x87::pending_flags(), 0);
  ext_x87::reset_unit();
}

// LireNombre gives the caller's state back with no flag pending, however it
// ends: a flag the caller left pending is cleared too, a failing text
// included.
TEST(UniteX87, LireNombreLeavesNoFlagPendingHoweverItEnds) {
  SeparateurDecimal = ',';
  const char* textes[] = {"Nb ?", "", "1E4933", "1,3", "1E-4949", "4", "1,5E300"};
  for (const char* texte : textes) {
    ext_x87::reset_unit();
    ext_x87::load_control_word(kSinglePrecision);
    raise_inexact();
    ASSERT_EQ(ext_x87::pending_flags() & kInexact, kInexact);
    try {
      LireNombre(texte);
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(ext_x87::pending_flags(), 0) << texte;
    EXPECT_EQ(ext_x87::control_word(), kSinglePrecision) << texte;
  }
  ext_x87::reset_unit();
  SeparateurDecimal = '.';
}

TEST(UniteX87, TextsLeaveTheCallersStateAlone) {
  ext_x87::reset_unit();
  SeparateurDecimal = ',';
  EXPECT_EQ(TexteGeneral(ext_x87::from_double(9.8)), "9,8");
  EXPECT_EQ(TexteFixe(ext_x87::from_double(18.571428571428573), 3, 2), "18,60");
  EXPECT_EQ(ext_x87::control_word(), 0x037F);
  EXPECT_EQ(ext_x87::pending_flags(), 0);
  SeparateurDecimal = '.';
}

}  // namespace
