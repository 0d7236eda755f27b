/*
 * Swaps the application's font and puts the saved one back, so nested scopes must end in reverse
 * order.
 */
#include "default_font_scope.h"

#include <QFontDatabase>
#include <QGuiApplication>

DefaultFontScope::DefaultFontScope(const QFont& font) : previous_(QGuiApplication::font()) {
  QGuiApplication::setFont(font);
}

DefaultFontScope::~DefaultFontScope() {
  QGuiApplication::setFont(previous_);
}

void FollowDesktopFont() {
  QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}
