// While a DefaultFontScope lives, a default-constructed QFont is `font`; the
// application's font is given back when it ends. Every line edit lays out its
// empty text in QFont() while it is being constructed, before it takes its
// own font: built inside the scope, it measures with the window font, whose
// face is already loaded, instead of matching and loading the desktop's font
// (about 5% of the start-up's processor time) for nothing.
//
//   {
//     DefaultFontScope scope(windowFont);  // QFont() == windowFont
//     new QLineEdit(client);               // no face loaded for QFont()
//   }                                      // QFont() == the desktop's font again
//
// Setting the application's font, even back to the same value, stops Qt
// following the desktop's font when the theme changes; FollowDesktopFont()
// does that instead, on the window's theme change.
#pragma once

#include <QFont>

class DefaultFontScope {
 public:
  explicit DefaultFontScope(const QFont& font);
  ~DefaultFontScope();
  DefaultFontScope(const DefaultFontScope&) = delete;
  DefaultFontScope& operator=(const DefaultFontScope&) = delete;

 private:
  QFont previous_;
};

// The application's font made the desktop's general font again, as Qt does
// on a theme change for an application that never set its font.
void FollowDesktopFont();
