#include "colours.h"

namespace colours {

QPalette ClientPalette(QPalette desktop) {
  desktop.setColor(QPalette::Window, QColor::fromRgb(kMoneyGreen));
  return desktop;
}

QPalette EntryPalette(const QPalette& desktop, bool fixedBlackText) {
  QPalette palette = desktop;
  palette.setColor(QPalette::Base, desktop.color(kDarkShadow3D));
  const QColor text = fixedBlackText ? QColor::fromRgb(kBlack) : desktop.color(kWindowText);
  palette.setColor(QPalette::Text, text);
  // The selection is not shown while the window is inactive (the field has
  // then lost the focus but keeps its selection for the window's return).
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  return palette;
}

}  // namespace colours
