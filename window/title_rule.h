// The application's title, taken from its own executable's path: everything
// up to the last "/" goes, the rest is cut before its first ".", and every
// character after the first is lowered.
//
//   /usr/bin/chargeur-accus  -> "chargeur-accus"
//   /opt/CALCUL.EXE          -> "Calcul"
//   /opt/mon.calcul.exe      -> "mon"
//
// The title is the caption of every error box and the application's name.
#pragma once

#include <QString>

class QCoreApplication;

// At most this many characters of the path are looked at.
inline constexpr int kLongestPathTaken = 255;

QString TitleFromPath(const QString& executablePath);

// The title kept as the rule gave it: Qt's application name cannot be empty
// (Qt puts the executable's name in place of an empty one), so an executable
// named ".cache" would otherwise caption its boxes ".cache" instead of "".
void SetApplicationTitle(QCoreApplication& app, const QString& title);
// The title set by SetApplicationTitle, else Qt's application name.
QString ApplicationTitle();
