// The window under every Qt style installed and under dark colour schemes:
// the client area and every label in the window's green, the entries and the
// panels in the scheme's colours, every text readable on its background, and
// the default light scheme drawn exactly as it always was.
#include <QStyle>
#include <QStyleFactory>
#include <cmath>

#include "colours.h"
#include "support.h"

namespace {

const QColor kMoneyGreen(192, 220, 192);

// Points of the client area that no control covers.
const QPoint kFreePoints[] = {{2, 2},     {85, 30},   {100, 140}, {164, 100}, {176, 300},
                              {420, 300}, {300, 156}, {100, 445}, {430, 445}, {430, 10}};

// The colour seen at `at` in `shot`.
QColor At(const QImage& shot, QPoint at) {
  return QColor(PixelAt(shot, at));
}

// The contrast of a text drawn in `box` of `shot` on `background`: that of
// the pixel that stands out most (a glyph's stem is drawn in the full colour).
double DrawnContrast(const QImage& shot, const QRect& box, const QColor& background) {
  double most = 1;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      most = std::max(most, colours::ContrastRatio(At(shot, QPoint(x, y)), background));
    }
  }
  return most;
}

// A control's box in the window's coordinates.
QRect BoxOf(const QWidget& window, const QWidget& control) {
  return QRect(control.mapTo(&window, QPoint()), control.size());
}

// The styles this machine has, with the palette each brings (as under
// QT_STYLE_OVERRIDE): Fusion, Windows, Adwaita, Adwaita-Dark, ...
void AddStyleRows() {
  QTest::addColumn<QString>("style");
  for (const QString& key : QStyleFactory::keys()) {
    QTest::newRow(qPrintable(key)) << key;
  }
}

void UseStyle(const QString& key) {
  QStyle* style = QStyleFactory::create(key);
  QApplication::setStyle(style);
  QApplication::setPalette(style->standardPalette());
}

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

  void readableKeepsWhatReadsAndOtherwiseTakesBlackOrWhite_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("shown");
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    QTest::newRow("black on the green") << black << kMoneyGreen << black;
    QTest::newRow("a dark scheme's light text on the green")
        << QColor(0xEE, 0xEE, 0xEC) << kMoneyGreen << black;
    QTest::newRow("black on a near-black shadow") << black << QColor(0x19, 0x19, 0x19) << white;
    QTest::newRow("white on a light grey") << white << QColor(0xE7, 0xE4, 0xE0) << black;
    QTest::newRow("black on Fusion's shadow, 4.62:1") << black << QColor(0x76, 0x76, 0x76) << black;
    QTest::newRow("a colour that reads is kept")
        << QColor(0x2E, 0x34, 0x36) << QColor(0xF6, 0xF5, 0xF4) << QColor(0x2E, 0x34, 0x36);
    QTest::newRow("a mid grey: white contrasts more")
        << QColor(0x70, 0x70, 0x70) << QColor(0x60, 0x60, 0x60) << white;
  }

  void readableKeepsWhatReadsAndOtherwiseTakesBlackOrWhite() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QColor, shown);
    QCOMPARE(colours::Readable(text, background), shown);
  }

  void contrastRatioFollowsWcag_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black and white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("equal colours") << kMoneyGreen << kMoneyGreen << 1.0;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("Fusion's shadow under black")
        << QColor(Qt::black) << QColor(0x76, 0x76, 0x76) << 4.62;
  }

  void contrastRatioFollowsWcag() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(colours::ContrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(colours::ContrastRatio(a, b))));
  }

  // The written-out table holds exactly what the formula gives, every entry.
  void eachChannelIsLinearisedByWcagsFormula() {
    for (int n = 0; n <= 255; ++n) {
      const double c = n / 255.0;
      const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      QVERIFY2(colours::LinearChannel(n) == linear, qPrintable(QString::number(n)));
    }
  }

  void aTranslucentColourIsSeenOverWhatIsUnder() {
    QCOMPARE(colours::Over(QColor(0, 0, 0, 51), QColor(250, 200, 100)), QColor(200, 160, 80));
    QCOMPARE(colours::Over(QColor(10, 20, 30), kMoneyGreen), QColor(10, 20, 30));
  }

  // The styles Debian users pick are all here to be tested (adwaita-qt6).
  void theDesktopsStylesAreInstalled() {
    const QStringList installed = QStyleFactory::keys();
    for (const char* style : {"Fusion", "Windows", "Adwaita", "Adwaita-Dark"}) {
      QVERIFY2(installed.contains(style), style);
    }
  }

  void everyStyleShowsTheGreenAndReadableTexts_data() { AddStyleRows(); }

  void everyStyleShowsTheGreenAndReadableTexts() {
    QFETCH(QString, style);
    UseStyle(style);
    const std::unique_ptr<Fenetre> window = ShownWindow();
    const QImage shot = Drawn(*window);
    const QPalette desktop = QApplication::palette();

    for (const QPoint& at : kFreePoints) {
      QVERIFY2(At(shot, at) == kMoneyGreen, qPrintable(QString("client area at %1,%2: %3")
                                                           .arg(at.x())
                                                           .arg(at.y())
                                                           .arg(At(shot, at).name())));
    }
    for (QLabel* label : window->widget()->findChildren<QLabel*>()) {
      const QRect box = BoxOf(*window, *label);
      QCOMPARE(At(shot, box.topRight()).name(), kMoneyGreen.name());
      QVERIFY2(DrawnContrast(shot, box, kMoneyGreen) >= colours::kLeastContrast,
               qPrintable(label->objectName()));
    }
    for (QLineEdit* entry :
         {static_cast<QLineEdit*>(window->Edit1), static_cast<QLineEdit*>(window->Edit3)}) {
      const QColor background = colours::Over(desktop.color(QPalette::Shadow), kMoneyGreen);
      const QRect box = BoxOf(*window, *entry);
      // Right of the text, inside the frame.
      QCOMPARE(At(shot, QPoint(box.right() - 4, box.center().y())).name(), background.name());
      const QRect text = box.adjusted(3, 3, -3, -3);
      QVERIFY2(DrawnContrast(shot, text, background) >= colours::kLeastContrast,
               qPrintable(entry->objectName()));
    }
    for (ResultPanel* panel : window->widget()->findChildren<ResultPanel*>()) {
      const QRect box = BoxOf(*window, *panel);
      const QColor face = desktop.color(QPalette::Button);
      QCOMPARE(At(shot, box.topLeft() + QPoint(2, 2)).name(), face.name());
      QVERIFY2(DrawnContrast(shot, box.adjusted(1, 1, -1, -1), face) >= colours::kLeastContrast,
               qPrintable(panel->objectName()));
    }
    // The start of Edit3's text shows, however wide the style's margins.
    QCOMPARE(window->Edit3->cursorPosition(), 0);
    const QRect caret = window->Edit3->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(caret.center().x() > 0);
    shot.save(QDir::current().absoluteFilePath("style-" + style + ".png"));
  }
};

WINDOW_TEST_MAIN(StylesTest)
#include "tst_styles.moc"
