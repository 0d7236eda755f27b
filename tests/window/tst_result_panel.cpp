// The result panel as drawn: the one-pixel raised bevel, the fill, the text
// band from the font's height, the text centred in it and clipped so that a
// text too wide loses both ends alike.
#include <QPainter>
#include <cmath>

#include "colours.h"
#include "scaling.h"
#include "support.h"

namespace {

// The columns of `image` in which any pixel of rows [top, bottom) is not `ground`.
QList<int> InkColumns(const QImage& image, int top, int bottom, QRgb ground) {
  // Columns come out in ascending order and each at most once, since the inner loop stops at its
  // first differing pixel; the lists can therefore be compared whole with ==.
  QList<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = top; y < bottom; ++y) {
      // The alpha byte is forced to opaque, so only the red, green and blue of `ground` count.
      if (PixelAt(image, QPoint(x, y)) != (ground | 0xFF000000u)) {
        columns << x;
        break;
      }
    }
  }
  return columns;
}

}  // namespace

class ResultPanelTest : public QObject {
  Q_OBJECT

 private:
  // One font for the panels, the metrics and the reference drawing: the column lists can only
  // agree if all three use the same one.
  QFont font_ = WindowFont(96);

  std::unique_ptr<ResultPanel> panel(QSize size, const QString& text) const {
    auto made = std::make_unique<ResultPanel>();
    made->setFont(font_);
    made->resize(size);
    made->setText(text);
    return made;
  }
  QRgb colour(QPalette::ColorRole role) const { return QApplication::palette().color(role).rgb(); }

 private slots:
  void parts_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("letterHeight");
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<QRect>("band");
    // The inner box is the size less one pixel on each side. The band takes the text's height and
    // is centred in it: (23 - 13) / 2 = 5 rows of room above, so it starts at row 1 + 5 = 6.
    QTest::newRow("25 high, 13-pixel text")
        << QSize(65, 25) << 13 << QRect(1, 1, 63, 23) << QRect(1, 6, 63, 13);
    // 23 - 16 leaves 7 rows; 7 / 2 gives 3, so the band starts at 4 and the spare row falls below
    // it.
    QTest::newRow("odd room halves down")
        << QSize(57, 25) << 16 << QRect(1, 1, 55, 23) << QRect(1, 4, 55, 16);
    QTest::newRow("scaled to 120 dpi")
        << QSize(73, 31) << 16 << QRect(1, 1, 71, 29) << QRect(1, 7, 71, 16);
    // 13 rows of text do not fit in 8, so the band is the whole inner box and never reaches the
    // bevel.
    QTest::newRow("text higher than the panel")
        << QSize(20, 10) << 13 << QRect(1, 1, 18, 8) << QRect(1, 1, 18, 8);
  }

  void parts() {
    QFETCH(QSize, size);
    QFETCH(int, letterHeight);
    QFETCH(QRect, inner);
    QFETCH(QRect, band);
    const PanelParts parts = PanelPartsFor(size, letterHeight);
    QCOMPARE(parts.inner, inner);
    QCOMPARE(parts.band, band);
  }

  void bevelAndFill() {
    const auto shown = panel(QSize(65, 25), QString());
    const QImage image = shown->grab().toImage();
    const QRgb light = colour(colours::kHighlight3D);
    const QRgb dark = colour(colours::kShadow3D);
    const QRgb face = colour(colours::kButtonFace);
    // Were two of these colours equal, the checks below could not tell an edge from the fill.
    QVERIFY(light != dark && dark != face && light != face);
    // The light edges stop one pixel short: the corners (64, 0) and (0, 24) belong to the dark
    // right and bottom edges.
    for (int x = 0; x < 64; ++x) QCOMPARE(PixelAt(image, QPoint(x, 0)), light);
    for (int y = 0; y < 24; ++y) QCOMPARE(PixelAt(image, QPoint(0, y)), light);
    for (int x = 0; x < 65; ++x) QCOMPARE(PixelAt(image, QPoint(x, 24)), dark);
    for (int y = 0; y < 25; ++y) QCOMPARE(PixelAt(image, QPoint(64, y)), dark);
    for (int y = 1; y < 24; ++y) {
      for (int x = 1; x < 64; ++x) QCOMPARE(PixelAt(image, QPoint(x, y)), face);
    }
  }

  void textOnlyInsideItsBand_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("name") << "Temps_Heure";
    QTest::newRow("accents and descenders") << QString::fromUtf8("ÉÅgjpqy|");
    QTest::newRow("long") << "123456789012345678901234567890";
  }

  void textOnlyInsideItsBand() {
    QFETCH(QString, text);
    const auto shown = panel(QSize(81, 25), text);
    const QImage image = shown->grab().toImage();
    const QRgb face = colour(colours::kButtonFace);
    for (int y = 1; y < 24; ++y) {
      // Rows 6 to 18 are the 13-row band of a panel 25 high, as worked out in parts_data.
      if (y >= 6 && y <= 18) continue;
      for (int x = 1; x < 80; ++x) QCOMPARE(PixelAt(image, QPoint(x, y)), face);
    }
    // The copy leaves out the bevel's columns, which would count as ink even with no text drawn.
    QVERIFY(!InkColumns(image.copy(1, 6, 79, 13), 0, 13, face).isEmpty());
  }

  void textIsCentredAndLosesBothEnds_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("short in Umax") << 65 << "9,8";
    QTest::newRow("name in Temps_Heure") << 81 << "Temps_Heure";
    QTest::newRow("fills TypePNP") << 73 << "TypePNP";
    QTest::newRow("15 digits in Ic") << 57 << "123,456789012345";
    QTest::newRow("far too wide") << 57 << "1,23456789012345E-305";
    // The same text as the row before in an inner width of 56 instead of 55: whatever its advance,
    // one of the two rows has an odd difference.
    QTest::newRow("odd difference") << 58 << "1,23456789012345E-305";
  }

  void textIsCentredAndLosesBothEnds() {
    QFETCH(int, width);
    QFETCH(QString, text);
    const auto shown = panel(QSize(width, 25), text);
    const QRgb face = colour(colours::kButtonFace);
    const QImage drawn = shown->grab().toImage();
    QList<int> ink = InkColumns(drawn, 6, 19, face);
    ink.removeAll(0);  // the bevel's edges
    ink.removeAll(width - 1);

    // The text alone, unclipped, drawn from column `margin` of a wide image.
    const QFontMetrics metrics(font_);
    const int advance = metrics.horizontalAdvance(text);
    const int margin = 40;
    // As high as the band, so both drawings lose the same rows; the margins keep strokes that
    // overhang the advance.
    QImage alone(advance + 2 * margin, 13, QImage::Format_RGB32);
    alone.fill(face);
    {
      QPainter painter(&alone);
      painter.setFont(font_);
      painter.setPen(QApplication::palette().color(colours::kWindowText));
      // drawText takes the baseline, so the ascent puts the font's top on row 0, the band's first
      // row.
      painter.drawText(QPoint(margin, metrics.ascent()), text);
    }
    const QList<int> reference = InkColumns(alone, 0, 13, face);

    // Centred: the text starts at 1 + (inner width - advance) / 2, give or
    // take the half pixel an odd difference leaves.
    const double centred = 1 + (width - 2 - advance) / 2.0;
    bool matched = false;
    // With width 57 and an advance of 100, centred is 1 + (55 - 100) / 2 = -21.5, so -22 and -21
    // are tried; an even difference tries one start twice.
    for (const int left :
         {static_cast<int>(std::floor(centred)), static_cast<int>(std::ceil(centred))}) {
      QList<int> expected;
      for (const int column : reference) {
        // Moves a column of the reference to its place in the panel; those outside 1 to width - 2
        // are clipped away.
        const int at = column - margin + left;
        if (at >= 1 && at <= width - 2) expected << at;
      }
      if (expected == ink) {
        matched = true;
        // In the same example, a start of -22 loses 1 + 22 = 23 pixels on the left and -22 + 100 -
        // 56 = 22 on the right, within the one pixel allowed.
        const int lostLeft = std::max(0, 1 - left);
        const int lostRight = std::max(0, left + advance - (width - 1));
        QVERIFY(std::abs(lostLeft - lostRight) <= 1);
      }
    }
    QVERIFY2(matched, qPrintable(text));
  }

  void anEqualTextLeavesThePanelUntouched() {
    const auto shown = panel(QSize(65, 25), "Umax");
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    PaintCounter counter;
    // Installed only once the panel is exposed, so that the painting done to show it is not taken
    // for a redraw by setText.
    shown->installEventFilter(&counter);
    shown->setText("Umax");
    // A redraw would have been posted by setText; once every posted event is
    // delivered it would have been counted.
    QVERIFY(DeliverPostedEvents());
    QCOMPARE(counter.count, 0);
    // A different text must be counted, which shows that the zero above did not come from a
    // counter that sees nothing.
    shown->setText("9,8");
    QTRY_VERIFY_WITH_TIMEOUT(counter.count > 0, kPatience);
    QCOMPARE(shown->text(), QString("9,8"));
  }
};

WINDOW_TEST_MAIN(ResultPanelTest)
#include "tst_result_panel.moc"
