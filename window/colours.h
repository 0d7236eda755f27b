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

// `desktop` with the window's background set to kMoneyGreen.
QPalette ClientPalette(QPalette desktop);

// An entry's palette: background in the 3-D dark shadow colour, text in
// kBlack when `fixedBlackText`, else in the window-text colour; no selection
// shows while the window is inactive.
QPalette EntryPalette(const QPalette& desktop, bool fixedBlackText);

}  // namespace colours
