// The window's colours, made from the desktop's palette of the moment: once
// the controls exist, and again after every change of the desktop's palette,
// style or theme, so that the window then looks exactly as it would had it
// started under the new one, and a change undone gives back the first look
// pixel for pixel.
//
// Who has a palette of its own, and from what (colours.h says how each is made):
//
//   the window         ClientPalette()            its client area in the green
//   Edit1, Edit3       EntryPalette(desktop)      the 3-D dark shadow, readable text
//   each label         LabelPalette(desktop)      readable on the green
//   the scroll bars    the desktop's window colour, not the green
//   any other widget   none: it inherits (the panels, the buttons, the
//                      pictures, the error box and its parts)
//
// A theme may set palettes of its own on the window's widgets: qt6ct, told
// that its scheme changed, sets its scheme on every widget, one by one, after
// its theme-change notice. So the colours are made again at each notice, and
// once more from the event loop when the change is over, however many
// notices it sent; every palette the window did not set goes back to
// inheriting. The window's own palette changes while it colours itself are
// no notice.
//
// Under the GTK platform theme, Qt 6.4 follows a switch between a light and
// a dark GTK theme (Adwaita, Adwaita-dark) in its style's own palette but
// keeps the application's palette of the start, which a start under the new
// theme takes from the style. While the window's colours were made from the
// style's own palette, a theme change that changes it sets it as the
// application's palette; a palette someone else set (qt6ct's scheme) or that
// Qt changed itself is left alone.
//
//   start under qt6ct "simple", switch to "darker": the window as a start
//   under "darker" shows it (the green, entries in #E7E4E0, dark panels);
//   switch back: the start look again. The same from GTK's Adwaita to
//   Adwaita-dark and back.
#pragma once

#include <QObject>
#include <QPalette>

class QScrollArea;
class QWidget;

class DesktopColours : public QObject {
  Q_OBJECT

 public:
  // Colours `window` and the controls on `client` now, and again after each
  // change; `client` is the window's client area, its controls its direct
  // children.
  DesktopColours(QScrollArea& window, QWidget& client);

  // Every palette of the window made again from the desktop's.
  void apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applySoon();
  // Sets the style's new palette as the application's when the window's
  // colours were made from the style's palette of before.
  void followTheStyle();

  QScrollArea& window_;
  QWidget& client_;
  // The style's own colours at the last theme change, or at start.
  QPalette styleColours_;
  // The desktop's palette the window's colours were last made from.
  QPalette madeFrom_;
  bool applying_ = false;
  bool due_ = false;
};
