// The window system's start, before and while the application object is
// made: which Qt platform to ask for, and what to say when none can start.
//
// The window places itself at (971, 163), which only X11 lets a program do,
// so the program asks for Qt's xcb platform whenever an X display answers: in
// an X11 session, and in a Wayland session that runs XWayland. Only when no X
// display answers and a Wayland compositor does (a Wayland session without
// XWayland) does it ask for Qt's Wayland platform; the compositor then places
// the window. QT_QPA_PLATFORM, when the user sets it, is always the one asked
// for.
//
//   DISPLAY=:0                          -> xcb (no connection tried)
//   DISPLAY=:0 WAYLAND_DISPLAY=wayland-0 -> xcb when :0 accepts a connection,
//                                           else wayland when wayland-0 does
//   WAYLAND_DISPLAY=wayland-0           -> wayland when wayland-0 accepts one
//   QT_QPA_PLATFORM=offscreen           -> offscreen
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
//   WAYLAND_DISPLAY=w-9, no compositor there, no DISPLAY
//                       -> "chargeur-accus : aucun affichage X11 (la variable
//                           DISPLAY n'est pas définie) ; l'affichage Wayland
//                           « w-9 » refuse la connexion ou n'existe pas : ..."
//   QT_QPA_PLATFORM=foo -> "chargeur-accus : la plateforme graphique « foo »
//                           (QT_QPA_PLATFORM) n'est pas installée ; plateformes
//                           installées : minimal, ..., xcb : ..."
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Whether a display accepts a connection, asked only when the answer matters.
struct DisplayProbes {
  std::function<bool()> x11Answers;      // DISPLAY names an X server that lets us in
  std::function<bool()> waylandAnswers;  // WAYLAND_DISPLAY names a listening compositor
};

// The platform to ask for when the user has not chosen one: "xcb" unless a
// Wayland display is named, answers, and no X display does. Without
// WAYLAND_DISPLAY nothing is probed (X11 is then the only choice, and Qt's own
// connection says whether it answers); with it, X11 is probed first and
// Wayland only when X11 does not answer.
QString PlatformFor(bool waylandNamed, const DisplayProbes& probes);

// Sets QT_QPA_PLATFORM to PlatformFor's choice on the real displays when the
// user has not set it. Call before the application object exists.
void ChoosePlatform();

// What Qt said while its platform failed to start.
struct PlatformFailure {
  QString platform;            // as asked for
  QString display;             // DISPLAY, empty when unset
  bool pluginMissing = false;  // Qt found no plugin of that name
  QStringList available;       // the platforms Qt has, as it listed them
  QString waylandDisplay;      // WAYLAND_DISPLAY, empty when unset
  bool chosenByUser = true;    // QT_QPA_PLATFORM was the user's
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
