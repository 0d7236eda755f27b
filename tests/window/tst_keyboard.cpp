// Focus and keys as a user meets them: the first activation, Tab and
// Shift+Tab over the four tab stops, the arrow keys over the windowed
// controls, Enter and space on a button, the keys that do nothing, and the
// whole text selected on keyboard focus only.
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "separateur.h"
#include "support.h"

namespace {

// Counts the pixels that match the colour exactly, as packed RGB values. A pixel blended with a
// neighbour, such as the smoothed edge of a letter, does not count, so callers should compare the
// result with zero rather than with an expected area.
int CountOf(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The comparison yields a bool, which adds 0 or 1 to the count.
    for (int x = 0; x < image.width(); ++x) count += PixelAt(image, QPoint(x, y)) == colour.rgb();
  }
  return count;
}

}  // namespace

// Qt Test runs the private slots as tests in the order declared. A slot whose name ends in _data
// fills the table for the slot named without that ending, which then runs once per row and reads
// the row with QFETCH.
class KeyboardTest : public QObject {
  Q_OBJECT

 private:
  // Owned by the fixture and rebuilt by init() and cleanup() around each test and each data row,
  // so texts, focus and scroll positions changed by one row do not reach the next.
  std::unique_ptr<Fenetre> window_;

  QWidget* control(const QString& name) const { return Find(*window_, name); }
  QLineEdit* entry(const QString& name) const { return Find<QLineEdit>(*window_, name); }
  // With no focus widget a placeholder comes back instead of a null dereference, so a failed
  // comparison prints something readable.
  QString focused() const {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString("(none)");
  }
  // Gives `name` the focus as the keyboard would.
  void focusFromKeyboard(const QString& name) {
    // setFocus() does not consult the focus policy, so this also works for the panels, which the
    // layout tests expect to have Qt::NoFocus. The reason passed matters too: a line edit selects
    // its whole text when it gains focus by Tab, but not when it gains it by mouse.
    control(name)->setFocus(Qt::TabFocusReason);
    // The macro leaves the enclosing function with a plain return on failure, so this helper has
    // to stay void.
    QTRY_COMPARE_WITH_TIMEOUT(focused(), name, kPatience);
  }

 private slots:
  // Runs once, before the first window is built. The expected result "9,8" further down depends on
  // the comma being the decimal separator.
  void initTestCase() { SeparateurDecimal = ','; }
  void init() { window_ = ShownWindow(); }
  void cleanup() { window_.reset(); }

  // Nothing here sets the focus: the state checked is the one the window has once shown. Typing
  // "4" replaces "Nb ?" only because all of it is selected; otherwise the old characters would
  // remain beside the 4.
  void firstActivationFocusesEdit1WithItsTextSelected() {
    QCOMPARE(focused(), QString("Edit1"));
    QCOMPARE(entry("Edit1")->selectedText(), QString("Nb ?"));
    Type(window_.get(), "4");
    QCOMPARE(entry("Edit1")->text(), QString("4"));
  }

  void tabKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    // The column is declared as int and Qt Test checks the type of each streamed value, so the
    // enumerator is turned into an int first. The casts in the other rows serve the same end.
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Edit1 Tab") << "Edit1" << 0 << "Calcul";
    QTest::newRow("Calcul Tab") << "Calcul" << 0 << "Edit3";
    QTest::newRow("Edit3 Tab") << "Edit3" << 0 << "Calcul_I";
    QTest::newRow("Calcul_I Tab wraps") << "Calcul_I" << 0 << "Edit1";
    QTest::newRow("Edit1 Shift+Tab wraps") << "Edit1" << shift << "Calcul_I";
    QTest::newRow("Calcul_I Shift+Tab") << "Calcul_I" << shift << "Edit3";
    QTest::newRow("Edit3 Shift+Tab") << "Edit3" << shift << "Calcul";
    QTest::newRow("Calcul Shift+Tab") << "Calcul" << shift << "Edit1";
    // From a panel, to the next (previous) tab stop after it in tab order.
    QTest::newRow("Umax Tab") << "Umax" << 0 << "Edit3";
    QTest::newRow("Umin Tab") << "Umin" << 0 << "Edit3";
    QTest::newRow("Umax Shift+Tab") << "Umax" << shift << "Calcul";
    QTest::newRow("Ic Tab wraps") << "Ic" << 0 << "Edit1";
    QTest::newRow("Ic Shift+Tab") << "Ic" << shift << "Calcul_I";
    QTest::newRow("Temps_Heure Tab wraps") << "Temps_Heure" << 0 << "Edit1";
    QTest::newRow("TypePNP Shift+Tab") << "TypePNP" << shift << "Calcul_I";
    // Tab with Ctrl or Alt held does nothing.
    QTest::newRow("Edit1 Ctrl+Tab") << "Edit1" << int(Qt::ControlModifier) << "Edit1";
    QTest::newRow("Calcul Alt+Tab") << "Calcul" << int(Qt::AltModifier) << "Calcul";
    QTest::newRow("Umax Ctrl+Tab") << "Umax" << int(Qt::ControlModifier) << "Umax";
  }

  void tabKeys() {
    QFETCH(QString, from);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    focusFromKeyboard(from);
    // The Shift rows send Qt::Key_Tab with the Shift modifier, while tabNeverReachesAPanel() sends
    // Qt::Key_Backtab. Going backwards is thus tried with both key codes.
    Press(window_.get(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), to, kPatience);
  }

  // Starts from Edit1, which has the focus on first activation. Eight presses make two full rounds
  // of the four tab stops and end on Edit1 again, from where four steps back make one round in
  // reverse.
  void tabNeverReachesAPanel() {
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
      Press(window_.get(), Qt::Key_Tab);
      visited << focused();
    }
    QCOMPARE(visited, QStringList({"Calcul", "Edit3", "Calcul_I", "Edit1", "Calcul", "Edit3",
                                   "Calcul_I", "Edit1"}));
    for (int i = 0; i < 4; ++i) {
      Press(window_.get(), Qt::Key_Backtab, Qt::ShiftModifier);
      visited << focused();
    }
    // mid(8) drops the eight forward steps already compared and leaves the four backward ones.
    QCOMPARE(visited.mid(8), QStringList({"Calcul_I", "Edit3", "Calcul", "Edit1"}));
  }

  // Right and Down go to the next windowed control, Left and Up to the previous one, panels
  // included. The order the rows follow is Edit1, Calcul, Umax, Umin, Edit3, Calcul_I, Ic, Rc,
  // P_Rc, Rmax, Rmin, TypePNP, Temps_Heure, and then Edit1 again.
  void arrowKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    const int right = Qt::Key_Right, left = Qt::Key_Left, up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("Calcul Right") << "Calcul" << right << 0 << "Umax";
    QTest::newRow("Calcul Down") << "Calcul" << down << 0 << "Umax";
    QTest::newRow("Calcul Left") << "Calcul" << left << 0 << "Edit1";
    QTest::newRow("Calcul Up") << "Calcul" << up << 0 << "Edit1";
    QTest::newRow("Umax Right") << "Umax" << right << 0 << "Umin";
    QTest::newRow("Umax Left") << "Umax" << left << 0 << "Calcul";
    QTest::newRow("Umin Right") << "Umin" << right << 0 << "Edit3";
    QTest::newRow("Calcul_I Right") << "Calcul_I" << right << 0 << "Ic";
    QTest::newRow("Calcul_I Left") << "Calcul_I" << left << 0 << "Edit3";
    QTest::newRow("Ic Down") << "Ic" << down << 0 << "Rc";
    QTest::newRow("Rc Right") << "Rc" << right << 0 << "P_Rc";
    QTest::newRow("P_Rc Right") << "P_Rc" << right << 0 << "Rmax";
    QTest::newRow("Rmax Right") << "Rmax" << right << 0 << "Rmin";
    QTest::newRow("Rmin Right") << "Rmin" << right << 0 << "TypePNP";
    QTest::newRow("TypePNP Right") << "TypePNP" << right << 0 << "Temps_Heure";
    QTest::newRow("Temps_Heure Right wraps") << "Temps_Heure" << right << 0 << "Edit1";
    QTest::newRow("Temps_Heure Up") << "Temps_Heure" << up << 0 << "TypePNP";
    QTest::newRow("Shift does not matter") << "Calcul" << right << int(Qt::ShiftModifier) << "Umax";
    QTest::newRow("Alt+Right does nothing")
        << "Calcul" << right << int(Qt::AltModifier) << "Calcul";
    QTest::newRow("Alt+Left on a panel") << "Umax" << left << int(Qt::AltModifier) << "Umax";
    // An entry keeps the arrows for its caret.
    QTest::newRow("Edit1 Right") << "Edit1" << right << 0 << "Edit1";
    QTest::newRow("Edit3 Down") << "Edit3" << down << 0 << "Edit3";
    QTest::newRow("Edit3 Left") << "Edit3" << left << 0 << "Edit3";
  }

  void arrowKeys() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    focusFromKeyboard(from);
    Press(window_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), to, kPatience);
  }

  // The first step uses Tab because Edit1 keeps the arrows for itself. Tab passes over panels, but
  // from Edit1 and from Edit3 the next control in order is a button, so stepping out of an entry
  // with it misses nothing.
  void arrowsWalkEveryWindowedControlInTabOrder() {
    focusFromKeyboard("Edit1");
    Press(window_.get(), Qt::Key_Tab);
    QStringList visited{focused()};
    // With the starting Calcul this gives fourteen visits. Index 0 is Calcul, 1 to 3 run from Umax
    // to Edit3, 4 to 11 from Calcul_I to Temps_Heure, and the last two steps wrap round through
    // Edit1 to Calcul.
    for (int i = 0; i < 13; ++i) {
      // From an entry the arrows stay in it: step over it with Tab.
      Press(window_.get(),
            qobject_cast<QLineEdit*>(QApplication::focusWidget()) ? Qt::Key_Tab : Qt::Key_Right);
      visited << focused();
    }
    QCOMPARE(visited.first(), QString("Calcul"));
    QCOMPARE(visited.mid(1, 3), QStringList({"Umax", "Umin", "Edit3"}));
    QCOMPARE(visited.mid(4, 8), QStringList({"Calcul_I", "Ic", "Rc", "P_Rc", "Rmax", "Rmin",
                                             "TypePNP", "Temps_Heure"}));
  }

  void keyboardFocusSelectsTheWholeText_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Tab into Edit3") << "Calcul" << int(Qt::Key_Tab) << 0 << "Edit3";
    QTest::newRow("Shift+Tab into Edit1")
        << "Calcul" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Edit1";
    QTest::newRow("Tab from a panel into Edit3") << "Umin" << int(Qt::Key_Tab) << 0 << "Edit3";
    QTest::newRow("Right into Edit3") << "Umin" << int(Qt::Key_Right) << 0 << "Edit3";
    QTest::newRow("Left into Edit1") << "Calcul" << int(Qt::Key_Left) << 0 << "Edit1";
    QTest::newRow("wrapping Right into Edit1")
        << "Temps_Heure" << int(Qt::Key_Right) << 0 << "Edit1";
  }

  void keyboardFocusSelectsTheWholeText() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // This local hides the member function entry(), which is why the calls below are written with
    // this->.
    QFETCH(QString, entry);
    // A caret somewhere inside, no selection, before the focus leaves.
    this->entry(entry)->setText("12,5");
    // Puts the caret between the 2 and the comma and clears any selection, so a selection found
    // later was made by the focus change.
    this->entry(entry)->setCursorPosition(2);
    focusFromKeyboard(from);
    Press(window_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), entry, kPatience);
    QCOMPARE(this->entry(entry)->selectedText(), QString("12,5"));
    // Typing proves that the selection is live: "7" replaces everything. With the caret still at
    // position 2 and nothing selected the text would become "127,5".
    Type(window_.get(), "7");
    QCOMPARE(this->entry(entry)->text(), QString("7"));
  }

  void aMouseClickPlacesTheCaretWithoutSelecting() {
    QLineEdit* edit3 = entry("Edit3");
    // The point is near the left edge and half way down, so the caret is expected before the first
    // character.
    ClickAt(edit3, QPoint(5, edit3->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QString("Edit3"), kPatience);
    QVERIFY(!edit3->hasSelectedText());
    QCOMPARE(edit3->cursorPosition(), 0);
  }

  void reactivationSelectsTheFocusedEntry() {
    focusFromKeyboard("Edit3");
    // Moving the caret drops the selection that the focus by Tab made.
    entry("Edit3")->setCursorPosition(3);
    QWidget other;
    other.setWindowTitle("other");
    other.show();
    other.activateWindow();
    // The entry must really have become inactive before it is drawn, or the count of highlighted
    // pixels below would be taken too early.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // While the window is inactive its entry shows no selection.
    QLineEdit* edit3 = entry("Edit3");
    edit3->selectAll();
    // The Active group is named because a widget's palette otherwise answers for the widget's
    // current state. Both grabs are therefore searched for the same colour, the one an active
    // selection is painted in.
    QCOMPARE(CountOf(edit3->grab().toImage(),
                     edit3->palette().color(QPalette::Active, QPalette::Highlight)),
             0);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QString("Edit3"), kPatience);
    QCOMPARE(entry("Edit3")->selectedText(), QString("Pour_1_Accus"));
    // Active again, the selection shows.
    QVERIFY(CountOf(edit3->grab().toImage(),
                    edit3->palette().color(QPalette::Active, QPalette::Highlight)) > 0);
  }

  void enterAndSpaceClickAFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0;
    // The keypad key has a code of its own, Qt::Key_Enter, and arrives with the keypad modifier
    // set, so it needs a row apart from Return.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("space") << int(Qt::Key_Space) << 0;
  }

  // With 4 in Edit1 a click on Calcul shows "9,8" in Umax and empties Edit3. The checks do not
  // wait, so the result has to be in place when Press() returns, and the focus has to remain on
  // the button.
  void enterAndSpaceClickAFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    entry("Edit1")->setText("4");
    focusFromKeyboard("Calcul");
    Press(window_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Find<ResultPanel>(*window_, "Umax")->text(), QString("9,8"));
    QCOMPARE(entry("Edit3")->text(), QString());
    QCOMPARE(focused(), QString("Calcul"));
  }

  void keysThatComputeNothing_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter in Edit1") << "Edit1" << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter in Edit1")
        << "Edit1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Enter in Edit3") << "Edit3" << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape in Edit1") << "Edit1" << int(Qt::Key_Escape) << 0;
    QTest::newRow("Escape on Calcul") << "Calcul" << int(Qt::Key_Escape) << 0;
    QTest::newRow("Enter on a panel") << "Umax" << int(Qt::Key_Return) << 0;
    QTest::newRow("Ctrl+Enter on Calcul")
        << "Calcul" << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Enter on Calcul")
        << "Calcul" << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Page Down in Edit1") << "Edit1" << int(Qt::Key_PageDown) << 0;
  }

  // Edit1 holds a 4, for which Calcul would turn Umax into "9,8" and empty Edit3. The panels still
  // showing their own names, and Edit3 still holding "1", therefore show that no calculation ran.
  void keysThatComputeNothing() {
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    entry("Edit1")->setText("4");
    entry("Edit3")->setText("1");
    window_->resize(200, 100);  // so that a key that scrolled would show
    focusFromKeyboard(where);
    // Read only after the focus has been set, since bringing the focused control into view can
    // itself scroll the window.
    const int scrolled = window_->verticalScrollBar()->value();
    const SeenBox box = WatchBoxDuring(
        [&] { Press(window_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); });
    QVERIFY(!box.shown);
    QCOMPARE(Find<ResultPanel>(*window_, "Umax")->text(), QString("Umax"));
    QCOMPARE(Find<ResultPanel>(*window_, "Ic")->text(), QString("Ic"));
    QCOMPARE(entry("Edit3")->text(), QString("1"));
    QCOMPARE(focused(), where);
    QCOMPARE(window_->verticalScrollBar()->value(), scrolled);
  }

  // The arrow keys can give a panel the focus, but a mouse click must not.
  void aClickOnAPanelLeavesTheFocusWhereItWas() {
    focusFromKeyboard("Calcul");
    Click(control("Umax"));
    // The click itself is delivered at once; a focus move it caused later
    // would have been posted, and is delivered by now.
    QVERIFY(DeliverPostedEvents());
    QCOMPARE(focused(), QString("Calcul"));
  }

  void aFocusedPanelShowsNoMark() {
    focusFromKeyboard("Calcul");
    // Taken in the same active window while Calcul has the focus, so the focus is the only
    // intended difference between the two pictures, which must match pixel for pixel.
    const QImage before = control("Umax")->grab().toImage();
    Press(window_.get(), Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QString("Umax"), kPatience);
    QCOMPARE(control("Umax")->grab().toImage(), before);
  }

  void arrowsScrollTheFocusedPanelIntoView() {
    // Small enough that the controls do not all fit, so reaching Rmax from P_Rc may need
    // scrolling.
    window_->resize(150, 80);
    focusFromKeyboard("P_Rc");
    Press(window_.get(), Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QString("Rmax"), kPatience);
    QWidget* rmax = control("Rmax");
    // Rmax's rectangle in viewport coordinates, which take the current scroll position into
    // account. It must lie wholly inside the viewport, not merely touch it.
    const QRect inView(rmax->mapTo(window_->viewport(), QPoint()), rmax->size());
    QVERIFY(window_->viewport()->rect().contains(inView));
  }
};

// The test class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after
// it, as the next line does.
WINDOW_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
