/*
 * Derives the window's palettes from the desktop's, so that text stays legible on backgrounds the
 * desktop did not choose. A translucent background is first flattened with Over, then Readable
 * keeps the wanted text colour or replaces it by black or white.
 */
#include "colours.h"

#include <algorithm>
#include <cmath>

namespace colours {

namespace {

// WCAG's relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  // Luminance ignores alpha, so translucent colours must be flattened beforehand. The order of a
  // and b is irrelevant: black and white give 1.05 / 0.05 = 21, equal colours give 1.
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& text, const QColor& background) {
  if (ContrastRatio(text, background) >= kLeastContrast) return text;
  const QColor black = QColor::fromRgb(kBlack);
  const QColor white(Qt::white);
  // A tie goes to black.
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor Over(const QColor& top, const QColor& under) {
  if (top.alpha() == 255) return top;
  const double alpha = top.alphaF();
  const auto mix = [alpha](int t, int u) {
    // The result is opaque. Black with alpha 90 over a channel of 200 gives (1 - 90/255) * 200 =
    // 129.4, so 129.
    return static_cast<int>(std::lround(alpha * t + (1 - alpha) * u));
  };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                mix(top.blue(), under.blue()));
}

QPalette ClientPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor::fromRgb(kMoneyGreen));
  return palette;
}

QPalette LabelPalette(const QPalette& desktop) {
  QPalette palette;
  palette.setColor(kWindowText, Readable(desktop.color(kWindowText), QColor::fromRgb(kMoneyGreen)));
  return palette;
}

QPalette EntryPalette(const QPalette& desktop, bool fixedBlackText) {
  QPalette palette = desktop;
  const QColor background = Over(desktop.color(kDarkShadow3D), QColor::fromRgb(kMoneyGreen));
  palette.setColor(QPalette::Base, background);
  const QColor wanted = fixedBlackText ? QColor::fromRgb(kBlack) : desktop.color(kWindowText);
  const QColor text = Readable(wanted, background);
  // Sets every colour group, so the Inactive overrides must come after it.
  palette.setColor(QPalette::Text, text);
  // The selection is not shown while the window is inactive (the field has
  // then lost the focus but keeps its selection for the window's return).
  palette.setColor(QPalette::Inactive, QPalette::Highlight, background);
  // The same text colour as unselected text, already checked against this background.
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  return palette;
}

QColor PanelTextColour(const QPalette& panel) {
  const QColor face = Over(panel.color(kButtonFace), panel.color(QPalette::Window));
  return Readable(panel.color(kWindowText), face);
}

}  // namespace colours
