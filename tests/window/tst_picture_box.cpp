// Picture boxes: the picture at its own size from the box's top-left corner,
// cut off at the box's edges, the window's colour wherever it does not reach;
// and the two pictures of the window as they show there.
#include "support.h"

namespace {

const QRgb kMoneyGreen = qRgb(192, 220, 192);

// A picture whose corners can be told apart from its body.
QImage MarkedPicture(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(qRgb(200, 30, 30));
  picture.setPixel(0, 0, qRgb(0, 0, 255));
  picture.setPixel(size.width() - 1, size.height() - 1, qRgb(0, 255, 0));
  return picture;
}

// Every pixel of `shot` is the picture's where the picture reaches, the
// window's colour elsewhere.
void ComparePictureInBox(const QImage& shot, const QImage& picture) {
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const bool covered = x < picture.width() && y < picture.height();
      const QRgb expected = covered ? PixelAt(picture, QPoint(x, y)) : kMoneyGreen;
      if (PixelAt(shot, QPoint(x, y)) != expected) {
        QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
      }
    }
  }
}

}  // namespace

class PictureBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void pictureFromTheTopLeftClipped_data() {
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("photograph in Doc") << QSize(161, 273) << QSize(151, 276);
    QTest::newRow("diagram in ChargAcc") << QSize(217, 273) << QSize(216, 270);
    QTest::newRow("larger both ways") << QSize(100, 80) << QSize(300, 200);
    QTest::newRow("smaller both ways") << QSize(100, 80) << QSize(10, 20);
  }

  void pictureFromTheTopLeftClipped() {
    QFETCH(QSize, box);
    QFETCH(QSize, picture);
    PictureBox shown;
    QPalette palette = shown.palette();
    palette.setColor(QPalette::Window, QColor(kMoneyGreen));
    shown.setPalette(palette);
    shown.resize(box);
    shown.setPicture(MarkedPicture(picture));
    QCOMPARE(shown.size(), box);  // the box keeps its size
    ComparePictureInBox(shown.grab().toImage(), shown.picture());
  }

  void anUnreadablePictureLeavesTheBoxInTheWindowColour() {
    PictureBox shown;
    QPalette palette = shown.palette();
    palette.setColor(QPalette::Window, QColor(kMoneyGreen));
    shown.setPalette(palette);
    shown.resize(50, 40);
    shown.loadPicture(":/images/absent.png");
    QVERIFY(shown.picture().isNull());
    ComparePictureInBox(shown.grab().toImage(), QImage());
  }

  void theWindowsPictures_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("Doc") << "Doc" << QSize(151, 276);
    QTest::newRow("ChargAcc") << "ChargAcc" << QSize(216, 270);
  }

  void theWindowsPictures() {
#ifndef CHARGEUR_IMAGES
    QSKIP("built without the pictures (no target images)");
#endif
    QFETCH(QString, box);
    QFETCH(QSize, pictureSize);
    const auto window = ShownWindow();
    auto* shown = Find<PictureBox>(*window, box);
    QCOMPARE(shown->picture().size(), pictureSize);
    const QImage shot = shown->grab().toImage();
    ComparePictureInBox(shot, shown->picture().convertToFormat(QImage::Format_RGB32));
    // And within the whole window, at the box's place.
    const QImage whole = window->grab().toImage();
    const QPoint at = shown->mapTo(window.get(), QPoint());
    QCOMPARE(whole.copy(QRect(at, shown->size())), shot.convertToFormat(whole.format()));
  }
};

WINDOW_TEST_MAIN(PictureBoxTest)
#include "tst_picture_box.moc"
