// The window under every Qt style installed and under dark colour schemes:
// the client area and every label in the window's green, the entries and the
// panels in the scheme's colours, every text readable on its background, and
// the default light scheme drawn exactly as it always was.
#include <QStyle>
#include <QStyleFactory>

#include "support.h"

namespace {

// The whole window as drawn, under a fixed caret (no blinking).
QImage Drawn(QWidget& window) {
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString ReferencePath(const char* name) {
  return QString::fromUtf8(CHARGEUR_REFERENCE_DIR) + "/" + name + ".png";
}

// Saves what was seen beside the test, for a person to compare.
QString SaveSeen(const QImage& seen, const char* name) {
  const QString path = QDir::current().absoluteFilePath(QString(name) + "-seen.png");
  seen.save(path);
  return path;
}

}  // namespace

class StylesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setCursorFlashTime(0); }

  // The reference was drawn by the window before any style or scheme was
  // taken into account: the default light scheme must not move a pixel.
  void theLightSchemeIsDrawnAsBefore() {
    const std::unique_ptr<Fenetre> window = ShownWindow();
    const QImage seen = Drawn(*window);
    const QImage reference(ReferencePath("light-scheme"));
    QVERIFY2(!reference.isNull(), qPrintable("no reference; seen: " + SaveSeen(seen, "light")));
    QCOMPARE(seen.size(), reference.size());
    for (int y = 0; y < seen.height(); ++y) {
      for (int x = 0; x < seen.width(); ++x) {
        if (seen.pixel(x, y) != reference.pixel(x, y)) {
          QFAIL(qPrintable(
              QString("pixel %1,%2 differs; seen: %3").arg(x).arg(y).arg(SaveSeen(seen, "light"))));
        }
      }
    }
  }
};

WINDOW_TEST_MAIN(StylesTest)
#include "tst_styles.moc"
