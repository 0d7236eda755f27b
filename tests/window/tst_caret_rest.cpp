// The caret rests after a while without input and blinks again on input.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "caret_rest.h"
#include "support.h"

class CaretRestTest : public QObject {
  Q_OBJECT

 private slots:
  void restsThenWakesOnInput() {
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    // The value is set before the CaretRest exists, so 1000 is what the key and the click have to
    // bring back.
    QApplication::setCursorFlashTime(1000);
    QLineEdit entry;
    entry.show();
    entry.setFocus();
    auto* rest = new CaretRest(app, std::chrono::milliseconds(50));

    QTRY_COMPARE_WITH_TIMEOUT(QApplication::cursorFlashTime(), 0, kPatience);
    QTest::keyClick(&entry, Qt::Key_A);
    // Compared at once, without a retry: the flash time has to be back once the key event is
    // handled, and waiting past the 50 ms could find it at 0 again.
    QCOMPARE(QApplication::cursorFlashTime(), 1000);
    QCOMPARE(entry.text(), QString("a"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::cursorFlashTime(), 0, kPatience);
    QTest::mouseClick(&entry, Qt::LeftButton);
    QCOMPARE(QApplication::cursorFlashTime(), 1000);
    delete rest;
  }
};

QTEST_MAIN(CaretRestTest)
#include "tst_caret_rest.moc"
