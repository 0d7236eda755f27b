// The program's life once the application object exists: the title, the
// icon, the window, the loop; and the box for a start-up that fails before
// the loop runs.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

class QApplication;
class QCoreApplication;
class QWidget;

inline constexpr char kStartupFailureCaption[] = "Erreur d'application";
inline constexpr char kIconPath[] = ":/pictures/MAINICON.pixels";
// The installed desktop entry, by which Wayland desktops find the icon and menu entry.
inline constexpr char kDesktopFileName[] = "org.chargeuraccus.ChargeurAccus";

using WindowBuilder = std::function<std::unique_ptr<QWidget>()>;

// Qt's own texts (the entries' context menu: "&Annuler", "Co&uper", ...) in
// French whatever the user's locale, as every other text of the window.
// Returns false when Qt's French translations are not installed; the texts
// then stay English.
bool SpeakQtInFrench(QCoreApplication& app);

// Takes the title from the executable's path, loads Qt's French texts, gives
// the application its icon, builds the window with `build`, shows it and runs
// the loop. Returns 0 when the window has closed, 1 when start-up failed
// (after the failure box).
int RunProgram(QApplication& app, const WindowBuilder& build);

// "Exception <class> dans le module <module> à <address>.\n<message>", a
// period appended to a message that is not empty and does not end in one.
QString StartupFailureText(const QString& className, const QString& module, const void* address,
                           const std::string& message);
