#include "platform_start.h"

#include <unistd.h>

#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display_probes.h"
#include "texte_visible.h"

namespace {

constexpr char kEnd[] = " : la fenêtre ne peut pas s'ouvrir.";

QtMessageHandler previousHandler = nullptr;
const char* programName = "";
bool userChosePlatform = true;
PlatformFailure seen;
// Standard error while the guard holds it back: the libraries' English lines
// (Qt's, Xlib's "Authorization required...") wait in a temporary file.
int savedError = -1;
std::FILE* heldBack = nullptr;

void HoldBackStandardError() {
  std::fflush(stderr);
  heldBack = std::tmpfile();
  if (heldBack == nullptr) return;
  savedError = dup(STDERR_FILENO);
  if (savedError < 0 || dup2(fileno(heldBack), STDERR_FILENO) < 0) {
    std::fclose(heldBack);
    heldBack = nullptr;
  }
}

// Gives standard error back; what was held back is written out when `replay`.
void ReleaseStandardError(bool replay) {
  if (heldBack == nullptr) return;
  std::fflush(stderr);
  dup2(savedError, STDERR_FILENO);
  close(savedError);
  savedError = -1;
  if (replay) {
    std::rewind(heldBack);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, heldBack)) > 0)
      std::fwrite(buffer, 1, n, stderr);
    std::fflush(stderr);
  }
  std::fclose(heldBack);
  heldBack = nullptr;
}

QString AskedPlatform() {
  const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
  // "xcb:option=value" names the platform before its options.
  return asked.isEmpty() ? QStringLiteral("xcb") : asked.section(QLatin1Char(':'), 0, 0);
}

// Why no X display could be used, as the first half of a failure line.
QString NoX11(const QString& display) {
  if (display.isEmpty()) {
    return QString::fromUtf8("aucun affichage X11 (la variable DISPLAY n'est pas définie)");
  }
  return QString::fromUtf8("l'affichage « %1 » refuse la connexion ou n'existe pas").arg(display);
}

// The program picked the platform after trying X11 and with a Wayland display
// named: both halves say why neither opened the window.
QString NeitherX11NorWayland(const PlatformFailure& failure) {
  QString wayland =
      failure.pluginMissing
          ? QString::fromUtf8(
                "la plateforme graphique « wayland » n'est pas installée (paquet "
                "qt6-wayland) pour l'affichage Wayland « %1 »")
          : QString::fromUtf8("l'affichage Wayland « %1 » refuse la connexion ou n'existe pas");
  return NoX11(failure.display) + " ; " + wayland.arg(failure.waylandDisplay);
}

// Qt's fatal text ends with "Available platform plugins are: a, b, c."
QStringList AvailableIn(const QString& message) {
  static const QRegularExpression list(QStringLiteral("platform plugins are: ([^\\n]*)\\."));
  const QRegularExpressionMatch match = list.match(message);
  if (!match.hasMatch()) return {};
  QStringList names = match.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
  names.sort();
  return names;
}

void Guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && IsQtsSwitchToUtf8Notice(message)) return;
  if (message.contains(QStringLiteral("Could not find the Qt platform plugin"))) {
    seen.pluginMissing = true;
  }
  if (type == QtFatalMsg) {
    seen.platform = AskedPlatform();
    seen.display = qEnvironmentVariable("DISPLAY");
    seen.available = AvailableIn(message);
    seen.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    seen.chosenByUser = userChosePlatform;
    ReleaseStandardError(false);
    // The program's name and the variables quoted in it are the user's: shown
    // so that they cannot drive the terminal.
    const std::string line =
        TexteVisible((QString::fromLocal8Bit(programName) + " : " + PlatformFailureText(seen))
                         .toStdString()) +
        "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // Qt is half made: nothing of it may run on the way out.
    std::_Exit(1);
  }
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

bool IsQtsSwitchToUtf8Notice(const QString& message) {
  return message.startsWith(QLatin1String("Detected locale ")) &&
         message.contains(QLatin1String(", and has switched to "));
}

QString PlatformFor(bool waylandNamed, const DisplayProbes& probes) {
  if (!waylandNamed || probes.x11Answers()) return QStringLiteral("xcb");
  // Neither answering: X11's failure is the one the user knows.
  return probes.waylandAnswers() ? QStringLiteral("wayland") : QStringLiteral("xcb");
}

void ChoosePlatform() {
  userChosePlatform = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (userChosePlatform) return;
  const QString platform = PlatformFor(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                                       {X11DisplayAnswers, WaylandDisplayAnswers});
  qputenv("QT_QPA_PLATFORM", platform.toLatin1());
}

QString PlatformFailureText(const PlatformFailure& failure) {
  const QString end = QString::fromUtf8(kEnd);
  if (!failure.chosenByUser && !failure.waylandDisplay.isEmpty()) {
    return NeitherX11NorWayland(failure) + end;
  }
  if (failure.pluginMissing) {
    QString text =
        QString::fromUtf8("la plateforme graphique « %1 » (QT_QPA_PLATFORM) n'est pas installée")
            .arg(failure.platform);
    if (!failure.available.isEmpty()) {
      text += QString::fromUtf8(" ; plateformes installées : ") + failure.available.join(", ");
    }
    return text + end;
  }
  if (failure.platform == QLatin1String("xcb")) return NoX11(failure.display) + end;
  return QString::fromUtf8("la plateforme graphique « %1 » n'a pas pu démarrer")
             .arg(failure.platform) +
         end;
}

void GuardPlatformStart(const char* program) {
  programName = program != nullptr ? program : "";
  seen = PlatformFailure{};
  previousHandler = qInstallMessageHandler(Guard);
  HoldBackStandardError();
}

void EndPlatformGuard() {
  ReleaseStandardError(true);
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}
