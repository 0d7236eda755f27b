// The window system's start, before and while the application object is
// made: which Qt platform to ask for, and what to say when none can start.
//
// The window places itself at (971, 163), which only X11 lets a program do,
// so the program asks for Qt's xcb platform unless the user chose one with
// QT_QPA_PLATFORM (a Wayland session then runs it through XWayland, and Qt
// prints nothing about a missing Wayland platform).
//
// When the platform cannot start there is no display for a box: Qt's
// English lines and its abort (status 134) give way to one French line on
// standard error and exit status 1:
//
//   no DISPLAY          -> "chargeur-accus : aucun affichage X11 (la variable
//                           DISPLAY n'est pas définie) : la fenêtre ne peut
//                           pas s'ouvrir."
//   DISPLAY=:977        -> "chargeur-accus : l'affichage « :977 » refuse la
//                           connexion ou n'existe pas : ..."
//   QT_QPA_PLATFORM=foo -> "chargeur-accus : la plateforme graphique « foo »
//                           (QT_QPA_PLATFORM) n'est pas installée ; plateformes
//                           installées : minimal, ..., xcb : ..."
#pragma once

#include <QString>
#include <QStringList>

// Sets QT_QPA_PLATFORM to xcb when the user has not set it. Call before the
// application object exists.
void AskForX11UnlessChosen();

// What Qt said while its platform failed to start.
struct PlatformFailure {
  QString platform;            // as asked for ("xcb" when QT_QPA_PLATFORM is unset)
  QString display;             // DISPLAY, empty when unset
  bool pluginMissing = false;  // Qt found no plugin of that name
  QStringList available;       // the platforms Qt has, as it listed them
};

// The French line for `failure`, without the program's name.
QString PlatformFailureText(const PlatformFailure& failure);

// Qt's notice that it put the character set on UTF-8 because the user's
// locale has another one (LC_ALL=C): "Detected locale "C" with character
// encoding "ANSI_X3.4-1968", which is not UTF-8.\nQt depends on a UTF-8
// locale, and has switched to "C.UTF-8" instead.\n..." (Qt 6.8). It asks
// nothing of the user: the decimal separator is read before, and the
// program's own lines are UTF-8 in every locale. The guard drops it; the
// notice that Qt could not switch is passed on.
bool IsQtsSwitchToUtf8Notice(const QString& message);

// Between the two calls, standard error is held back (Qt's and Xlib's English
// lines about the platform) and written out at the end, but for the notice
// above; a fatal message of Qt (no platform could start) drops it and ends the
// program with status 1 after the French line on standard error, `program`
// (the executable's name) before it.
void GuardPlatformStart(const char* program);
void EndPlatformGuard();
