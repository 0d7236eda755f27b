// The error box: its text, caption, icon and single button; nothing reaches
// a handler while it is up; afterwards the window is usable, with the focus
// back on the button that was clicked; and no exception escapes a handler.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <stdexcept>

#include "error_display.h"
#include "separateur.h"
#include "support.h"
#include "title_rule.h"

namespace {

// Opens with the closing quote, so a row puts the opening quote and the entry before it: "'4.5"
// gives '4.5' n'est pas..., and a lone "'" stands for an empty entry, quoted as ''.
const QString kNotANumber =
    QString::fromUtf8("' n'est pas une valeur en virgule flottante correcte.");

}  // namespace

// init and cleanup run around each data row too, so a row starts with the texts of a fresh window.
// The boxes are caused by the first callable of WatchBoxDuring; the second, where given, looks at
// the box while it is up and carries its findings out in locals, because a failed check inside it
// would return from the callable alone. The application title outlives the window, so a test that
// changes it puts it back.
class ErrorBoxTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Fenetre> window_;

  QString panel(const char* name) const { return Find<ResultPanel>(*window_, name)->text(); }
  // There is no focus widget while no window of the program is active, as can happen just after a
  // box closes; "(none)" equals no button's name, so a retried comparison goes on waiting.
  QString focused() const {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString("(none)");
  }

 private slots:
  void initTestCase() {
    SeparateurDecimal = ',';
    QCoreApplication::setApplicationName("chargeur-accus");
  }
  void init() { window_ = ShownWindow(); }
  void cleanup() { window_.reset(); }

  void theBoxSaysWhatWentWrong_data() {
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit3");
    QTest::addColumn<QString>("before");  // a button clicked first, if any
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    const QString none;
    QTest::newRow("Calcul right after start") << "Nb ?"
                                              << "Pour_1_Accus" << none << "Calcul"
                                              << "'Nb ?" + kNotANumber;
    QTest::newRow("Calcul_I right after start") << "Nb ?"
                                                << "Pour_1_Accus" << none << "Calcul_I"
                                                << "'Pour_1_Accus" + kNotANumber;
    // Calcul empties Edit3, so the "1" is gone when Calcul_I reads it and the message quotes an
    // empty entry.
    QTest::newRow("Calcul_I after Calcul") << "4"
                                           << "1"
                                           << "Calcul"
                                           << "Calcul_I"
                                           << "'" + kNotANumber;
    QTest::newRow("zero capacity") << "4"
                                   << "0" << none << "Calcul_I"
                                   << QString::fromUtf8("Division par zéro en virgule flottante.");
    // 1,55E306 is itself readable, a double reaching about 1,8E308; the overflow arises in the
    // computation, hence a message other than the one for a bad number.
    QTest::newRow("overflowing cell count")
        << "1,55E306"
        << "1" << none << "Calcul" << QString::fromUtf8("Débordement en virgule flottante.");
    QTest::newRow("markup stays text") << "<b>4</b>"
                                       << "1" << none << "Calcul"
                                       << "'<b>4</b>" + kNotANumber;
    QTest::newRow("accents and quotes") << QString::fromUtf8("«é»'") << "1" << none << "Calcul"
                                        << QString::fromUtf8("'«é»'") + kNotANumber;
    QTest::newRow("a point with the comma separator") << "4.5"
                                                      << "1" << none << "Calcul"
                                                      << "'4.5" + kNotANumber;
  }

  void theBoxSaysWhatWentWrong() {
    QFETCH(QString, edit1);
    QFETCH(QString, edit3);
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, text);
    window_->Edit1->setText(edit1);
    window_->Edit3->setText(edit3);
    if (!before.isEmpty()) {
      QVERIFY(!WatchBoxDuring([&] { Click(Find(*window_, before)); }).shown);
    }
    const SeenBox box = WatchBoxDuring([&] { Click(Find(*window_, button)); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, text);
    QCOMPARE(box.caption, QString("chargeur-accus"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QVERIFY(box.closedByEnter);
  }

  void aLongTextIsShortenedInTheMiddleNeverInsideACharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // One unit more than the head and the tail together: the ellipsis would replace a single unit
    // and gain nothing, so such a text stays whole. The row with "bb" is the shortest that is cut.
    const qsizetype whole = kShownHead + kShownTail + 1;
    const QString ellipsis(QChar(0x2026));
    const QString a30(kShownHead, 'a');
    const QString z90(kShownTail, 'z');
    QTest::newRow("short") << QString("'4,5' n'est pas") << QString("'4,5' n'est pas");
    QTest::newRow("as long as is shown whole") << QString(whole, 'q') << QString(whole, 'q');
    QTest::newRow("one more") << a30 + "bb" + z90 << a30 + ellipsis + z90;
    // A letter outside the BMP (two UTF-16 units) across either cut.
    const QString clef = QString::fromUtf8("\U0001D11E");
    // The clef takes units kShownHead - 1 and kShownHead, counted from 0, so a cut after
    // kShownHead units would leave half of it. The cut moves back and the clef is dropped: the
    // start is one unit shorter.
    QTest::newRow("a pair across the first cut")
        << QString(kShownHead - 1, 'a') + clef + QString(50, 'b') + z90
        << QString(kShownHead - 1, 'a') + ellipsis + z90;
    // Here the last kShownTail units begin with the clef's second half. This cut moves back too,
    // which keeps the clef whole and makes the end kShownTail + 1 units long.
    QTest::newRow("a pair across the second cut")
        << a30 + QString(50, 'b') + clef + z90.mid(1) << a30 + ellipsis + clef + z90.mid(1);
    // A letter and its combining accent stay together.
    const QString accented = QString::fromUtf8("e\u0301");
    // Neither the e nor the accent is half of a surrogate pair, so looking for pairs alone would
    // part them; the cut has to respect what a reader sees as one character.
    QTest::newRow("an accent at the first cut")
        << QString(kShownHead - 1, 'a') + accented + QString(50, 'b') + z90
        << QString(kShownHead - 1, 'a') + ellipsis + z90;
  }

  void aLongTextIsShortenedInTheMiddleNeverInsideACharacter() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownErrorText(text), shown);
  }

  // The French sentence reads left to right, left-aligned, whatever the
  // script of the entry it quotes; the entry itself is quoted as typed.
  void theBoxReadsLeftToRight_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("Hebrew") << QString::fromUtf8("שלום 1,5");
    QTest::newRow("Arabic") << QString::fromUtf8("مرحبا ١٫٥");
    QTest::newRow("Latin") << QString("abc");
  }

  void theBoxReadsLeftToRight() {
    QFETCH(QString, entry);
    window_->Edit1->setText(entry);
    bool leftToRight = false;
    int linesAtTheLeft = 0;
    int lines = 0;
    const SeenBox box = WatchBoxDuring([&] { Click(window_->Calcul); },
                                       [&](QMessageBox& shown) {
                                         // Qt gives this name to the label of a message box's
                                         // text. The label and its document go with the box, so
                                         // the direction and the line positions are read now and
                                         // kept as plain values.
                                         auto* label = shown.findChild<QLabel*>("qt_msgbox_label");
                                         auto* document = label->findChild<QTextDocument*>();
                                         const QTextBlock block = document->firstBlock();
                                         // The quote that opens the message has no direction of
                                         // its own, but in the Hebrew and Arabic rows the next
                                         // letter does: a direction guessed from the text would be
                                         // right to left.
                                         leftToRight = block.textDirection() == Qt::LeftToRight;
                                         const QTextLayout* layout = block.layout();
                                         lines = layout->lineCount();
                                         for (int i = 0; i < lines; ++i) {
                                           // A right-aligned line shorter than the label would
                                           // start further right; less than one pixel is allowed
                                           // for fractional positions.
                                           if (layout->lineAt(i).naturalTextRect().left() < 1) {
                                             ++linesAtTheLeft;
                                           }
                                         }
                                       });
    QCOMPARE(box.text, "'" + entry + kNotANumber);
    QVERIFY(leftToRight);
    // With no line laid out, the comparison below would hold as 0 equal to 0.
    QVERIFY(lines > 0);
    QCOMPARE(linesAtTheLeft, lines);
  }

  // The window's green is the window's own: its box has the desktop's colours.
  void theBoxKeepsTheDesktopsColours() {
    QColor background;
    const SeenBox box = WatchBoxDuring(
        [&] { Click(window_->Calcul); },
        [&](QMessageBox& shown) { background = shown.palette().color(QPalette::Window); });
    QVERIFY(box.shown);
    QCOMPARE(background, QApplication::palette().color(QPalette::Window));
  }

  // An executable named ".cache": the title rule gives the empty title.
  void theCaptionIsTheTitleEvenWhenEmpty() {
    SetApplicationTitle(*qApp, "");
    const SeenBox box = WatchBoxDuring([&] { Click(window_->Calcul); });
    // Put back before the checks, since a failing one leaves the test at once and the empty title
    // would pass to the tests that follow.
    SetApplicationTitle(*qApp, "chargeur-accus");
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QString(""));
  }

  void nothingReachesAHandlerWhileTheBoxIsUp() {
    // The "0" makes Calcul_I open its box by a division by zero. The "4" makes a run of Calcul's
    // handler visible: Umax would turn from its own name to 9,8 and Edit3 would be emptied.
    window_->Edit1->setText("4");
    window_->Edit3->setText("0");
    const SeenBox box = WatchBoxDuring([&] { Click(window_->Calcul_I); },
                                       [&](QMessageBox&) {
                                         // A click, Enter and space aimed at Calcul.
                                         Click(window_->Calcul);
                                         window_->Calcul->setFocus(Qt::OtherFocusReason);
                                         Press(window_.get(), Qt::Key_Return);
                                         Press(window_.get(), Qt::Key_Space);
                                         // Whatever those posted is delivered
                                         // before the box goes: a handler
                                         // they reached would have run.
                                         QVERIFY(DeliverPostedEvents());
                                       });
    QVERIFY(box.shown);
    QCOMPARE(panel("Umax"), QString("Umax"));
    QCOMPARE(window_->Edit3->text(), QString("0"));
  }

  void theFocusReturnsToTheClickedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");  // 0: a mouse click
    QTest::newRow("Calcul by mouse") << "Calcul" << 0;
    QTest::newRow("Calcul_I by mouse") << "Calcul_I" << 0;
    QTest::newRow("Calcul by Enter") << "Calcul" << int(Qt::Key_Return);
    QTest::newRow("Calcul_I by space") << "Calcul_I" << int(Qt::Key_Space);
  }

  void theFocusReturnsToTheClickedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    auto* target = Find<QPushButton>(*window_, button);
    const auto press = [&] {
      if (key == 0) {
        Click(target);
      } else {
        Press(window_.get(), Qt::Key(key));
      }
    };
    // A key needs the button focused beforehand; the mouse rows leave the focus to the click
    // itself.
    if (key != 0) {
      target->setFocus(Qt::TabFocusReason);
      QTRY_COMPARE_WITH_TIMEOUT(focused(), button, kPatience);
    }
    QVERIFY(WatchBoxDuring(press).shown);
    // The window system gives the activation back some time after the box has closed, and
    // focusWidget names a widget of the active window, so the activation is awaited first.
    QTRY_VERIFY_WITH_TIMEOUT(window_->isActiveWindow(), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), button, kPatience);
    // So Enter repeats the same computation: the same box again.
    const SeenBox again = WatchBoxDuring([&] { Press(window_.get(), Qt::Key_Return); });
    QVERIFY(again.shown);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), button, kPatience);
  }

  // The box is a window of its own; none of the main window's widgets
  // (controls, client area, the scroll area's viewport and scroll bars) has
  // a native window, before or after a box, which tools listing the
  // program's windows would find.
  void theBoxGivesNoWidgetANativeWindow_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("the usual title") << "chargeur-accus";
    QTest::newRow("the empty title") << "";
  }

  void theBoxGivesNoWidgetANativeWindow() {
    QFETCH(QString, title);
    SetApplicationTitle(*qApp, title);
    const SeenBox first = WatchBoxDuring([&] { Click(window_->Calcul); });
    const SeenBox second = WatchBoxDuring([&] { Click(window_->Calcul); });
    SetApplicationTitle(*qApp, "chargeur-accus");
    QVERIFY(first.shown && second.shown);
    QStringList native;
    for (const QWidget* widget : window_->findChildren<QWidget*>()) {
      if (widget->isWindow()) continue;
      // internalWinId reports a handle without making one, whereas winId would create the very
      // native window this test looks for. The attribute is asked as well, for a widget marked
      // native whose handle does not exist yet.
      if (widget->testAttribute(Qt::WA_NativeWindow) || widget->internalWinId() != 0) {
        native << QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
      }
    }
    QVERIFY2(native.isEmpty(), qPrintable(native.join(", ")));
  }

  void theWindowIsUsableAfterTheBox() {
    QVERIFY(WatchBoxDuring([&] { Click(window_->Calcul); }).shown);
    // Calcul empties Edit3 even when it ends in an error, so the starting text is gone here.
    QCOMPARE(window_->Edit3->text(), QString());
    window_->Edit1->setText("4");
    QVERIFY(!WatchBoxDuring([&] { Click(window_->Calcul); }).shown);
    QCOMPARE(panel("Umax"), QString("9,8"));
  }

  void theHandlerEdgeStopsEveryException_data() {
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("text");
    // The edge ends the sentence: "plus de place" is thrown without a period and shown with one,
    // while "fin." in the next row does not get a second.
    QTest::newRow("a std::exception") << 0 << "plus de place.";
    QTest::newRow("a message ending in a period") << 1 << "fin.";
    QTest::newRow("anything else") << 2 << QString::fromUtf8(kUnknownErrorText);
    QTest::newRow("a returned error text") << 3 << QString::fromUtf8("Division par zéro.");
    QTest::newRow("no error") << 4 << QString();
  }

  void theHandlerEdgeStopsEveryException() {
    QFETCH(int, thrown);
    QFETCH(QString, text);
    // The return type is written out because a std::string and std::nullopt returned from the same
    // lambda leave no single type to deduce.
    const auto click = [thrown]() -> std::optional<std::string> {
      switch (thrown) {
        case 0:
          throw std::runtime_error("plus de place");
        case 1:
          throw std::logic_error("fin.");
        case 2:
          // An int does not derive from std::exception, so it takes a catch-all handler to stop
          // it.
          throw 42;
        case 3:
          return std::string("Division par zéro.");
        default:
          return std::nullopt;
      }
    };
    const SeenBox box = WatchBoxDuring([&] { RunAtHandlerEdge(window_.get(), click); });
    // A null text, as in the last row, means that no box may appear.
    QCOMPARE(box.shown, !text.isNull());
    QCOMPARE(box.text, text);
    if (box.shown) QCOMPARE(box.icon, QMessageBox::Critical);
  }
};

WINDOW_TEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
