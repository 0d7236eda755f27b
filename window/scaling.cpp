/*
 * Picks the window's font and turns designed coordinates into pixels. The screen's resolution sets
 * the font's size; the measured height of that font, not the resolution, then scales the layout.
 * Font size and edges alike are rounded by ScaleRounded.
 */
#include "scaling.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <cmath>
#include <cstdlib>

#include "layout_table.h"

void LeaveScalingToTheLayout() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int ScaleRounded(int n, int numerator, int denominator) {
  const long long product = static_cast<long long>(n) * numerator;
  // Half a denominator is added before dividing: 11 × 120 / 96 is 13.75, and (2640 + 96) / 192
  // gives 14. The denominator must be positive.
  const long long magnitude = (std::llabs(product) * 2 + denominator) / (2LL * denominator);
  return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

QFont WindowFont(int dotsPerInch) {
  QFont font(QString::fromUtf8(design::kFontFamily.data(), design::kFontFamily.size()));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(ScaleRounded(design::kFontPixels, dotsPerInch, design::kPixelsPerInch));
  return font;
}

int ScreenDotsPerInch() {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(design::kOuterLeft, design::kOuterTop));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all, the font keeps its designed size.
  if (screen == nullptr) return design::kPixelsPerInch;
  return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

LayoutScale::LayoutScale(int textHeight) : textHeight_(textHeight) {}

LayoutScale LayoutScale::ForFont(const QFont& windowFont) {
  return LayoutScale(QFontMetrics(windowFont).height());
}

int LayoutScale::edge(int designed) const {
  return ScaleRounded(designed, textHeight_, design::kTextHeight);
}

QRect LayoutScale::box(int left, int top, int width, int height) const {
  const int l = edge(left);
  const int t = edge(top);
  // Sizes are differences of scaled edges, so touching boxes still touch: at T = 16, left 10 and
  // width 10 give 12 and 13, and a neighbour at 20 starts at 25.
  return QRect(l, t, edge(left + width) - l, edge(top + height) - t);
}

int LayoutScale::ownFontPixels() const {
  return edge(design::kFontPixels);
}
