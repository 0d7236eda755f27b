/*
 * Derives the title from the executable's path and keeps it as a property on the application
 * object, where ApplicationTitle finds it again.
 */
#include "title_rule.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

constexpr char kTitleProperty[] = "chargeurTitle";

}  // namespace

QString TitleFromPath(const QString& executablePath) {
  // The cut comes before the search for "/", so in a longer path the last "/" within the limit
  // counts.
  QString name = executablePath.left(kLongestPathTaken);
  // A path cut inside a surrogate pair keeps no half character.
  if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype period = name.indexOf(QLatin1Char('.'));
  if (period >= 0) name.truncate(period);
  if (name.isEmpty()) return name;
  // A first character outside the basic plane takes two units, and both are kept unlowered.
  const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(first) + name.mid(first).toLower();
}

void SetApplicationTitle(QCoreApplication& app, const QString& title) {
  app.setApplicationName(title);
  app.setProperty(kTitleProperty, title);
}

QString ApplicationTitle() {
  const QVariant title = QCoreApplication::instance() != nullptr
                             ? QCoreApplication::instance()->property(kTitleProperty)
                             : QVariant();
  // Tests for a set property, not for a non-empty one, so an empty title stands.
  return title.isValid() ? title.toString() : QCoreApplication::applicationName();
}
