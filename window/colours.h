// The window's colours: two fixed ones and five of the desktop's scheme.
//
// The desktop's colours are the palette roles of the running Qt style, read
// whenever a control paints or a palette is built, so a change of the colour
// scheme reaches the window:
//
//   button face        QPalette::Button      panels' fill, buttons' face
//   3-D dark shadow    QPalette::Shadow      the entries' background
//   window text        QPalette::WindowText  labels, panels, Edit3's text
//   3-D highlight      QPalette::Light       the light edges of a panel's bevel
//   3-D shadow         QPalette::Dark        the dark edges of a panel's bevel
//
// For the 3-D shadow, Dark rather than Mid: Qt documents Dark as the shade
// darker than Button that bevels use for their shadowed side, and Mid as a
// tone between Button and Dark; of the two, Dark keeps the order of the
// bevel's shades, where the shadow sits between the face and the darker
// 3-D dark shadow (Shadow).
//
// A dark colour scheme can pair these colours with the fixed ones so that a
// text no longer reads (the desktop's light window text on the fixed green,
// fixed black on a near-black shadow). Every text colour therefore goes
// through Readable: kept when it contrasts enough with its background, else
// replaced by black or white, whichever contrasts more.
//
//   Readable(#000000 on #C0DCC0) -> #000000   (14.24:1, kept)
//   Readable(#EEEEEC on #C0DCC0) -> #000000   (1.27:1; black reads at 14.24:1)
//   Readable(#000000 on #191919) -> #FFFFFF   (1.19:1; white reads at 17.58:1)
#pragma once

#include <QColor>
#include <QPalette>

namespace colours {

// RGB 192, 220, 192: the window's background and every label's.
inline constexpr QRgb kMoneyGreen = 0xFFC0DCC0;
// The text of Edit1.
inline constexpr QRgb kBlack = 0xFF000000;

inline constexpr QPalette::ColorRole kButtonFace = QPalette::Button;
inline constexpr QPalette::ColorRole kDarkShadow3D = QPalette::Shadow;
inline constexpr QPalette::ColorRole kWindowText = QPalette::WindowText;
inline constexpr QPalette::ColorRole kHighlight3D = QPalette::Light;
inline constexpr QPalette::ColorRole kShadow3D = QPalette::Dark;

// The least contrast ratio a text keeps with its background: WCAG's rule
// for body text.
inline constexpr double kLeastContrast = 4.5;

// WCAG's contrast ratio of two opaque colours, from 1 (equal) to 21 (black
// and white).
double ContrastRatio(const QColor& a, const QColor& b);

// The linear light of an 8-bit sRGB channel value, WCAG's formula:
// c = n / 255, then c / 12.92 up to c = 0.04045, else ((c + 0.055) / 1.055)^2.4.
//   LinearChannel(0) -> 0   LinearChannel(255) -> 1   LinearChannel(128) -> 0.2158...
double LinearChannel(int channel);

// `text` when it contrasts at least kLeastContrast with `background`, else
// black or white, whichever contrasts more (black on a tie).
QColor Readable(const QColor& text, const QColor& background);

// `top` drawn over the opaque `under`: a translucent scheme colour (some
// styles give a translucent 3-D dark shadow) as it is seen.
QColor Over(const QColor& top, const QColor& under);

// The window's own palette: only its background is set, to kMoneyGreen, so
// that whatever a style paints the client area with, it is the green.
QPalette ClientPalette();

// A label's palette: the window-text colour of `desktop`, readable on kMoneyGreen.
QPalette LabelPalette(const QPalette& desktop);

// An entry's palette: background in the 3-D dark shadow colour (as seen on
// kMoneyGreen), text in kBlack when `fixedBlackText`, else in the window-text
// colour, either made readable on that background; no selection shows while
// the window is inactive. Only those roles are the entry's own: the others
// it takes from the window, whether or not `desktop` was set by someone
// (a palette set through QApplication::setPalette marks every role it holds).
QPalette EntryPalette(const QPalette& desktop, bool fixedBlackText);

// A result panel's text colour: the window-text colour of `panel`, readable
// on its button face (as seen on the window's colour).
QColor PanelTextColour(const QPalette& panel);

}  // namespace colours
