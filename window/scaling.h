// How the layout follows the screen's text size.
//
// The window font's pixel height follows the screen's resolution: 11 at 96
// dots per inch, 14 at 120, 17 at 144, 22 at 192. Then the height T of the
// text "0" in that font decides everything else: when T is not 13, every
// control's edges and every font a control has of its own are scaled by
// T / 13. The window's own place and outer size never scale.
#pragma once

#include <QFont>
#include <QRect>

// Qt would otherwise scale the whole window, outer size included, by the
// screen's resolution; the layout does its own scaling. Call before the
// application object exists.
void LeaveScalingToTheLayout();

// n × numerator / denominator to the nearest integer, halves away from zero.
int ScaleRounded(int n, int numerator, int denominator);

// The window font at `dotsPerInch`.
QFont WindowFont(int dotsPerInch);

// The resolution of the screen the window opens on, in dots per inch.
int ScreenDotsPerInch();

class LayoutScale {
 public:
  // `textHeight` is T, measured in the window font.
  explicit LayoutScale(int textHeight);
  static LayoutScale ForFont(const QFont& windowFont);

  int textHeight() const { return textHeight_; }
  // A designed edge (left, top, right or bottom) at this scale.
  int edge(int designed) const;
  // A designed box, each of its four edges scaled.
  QRect box(int left, int top, int width, int height) const;
  // The pixel height of a font a control has of its own.
  int ownFontPixels() const;

 private:
  int textHeight_;
};
