// What a screen reader finds: every entry under the captions above it, every
// panel under the text it shows, each labelled by the label above it; the
// panels' current texts; what each "Calculer" button computes; and nothing of
// it changing what is drawn.
#include <QAccessible>
#include <QLabel>
#include <map>

#include "separateur.h"
#include "support.h"

class AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Fenetre> window_;

  QAccessibleInterface* of(const QString& name) const {
    return QAccessible::queryAccessibleInterface(Find(*window_, name));
  }

 private slots:
  void initTestCase() {
    SeparateurDecimal = ',';
    // Before any window exists: Qt keeps the first interface it makes for a
    // panel, so a panel must be readable from its creation on.
    ResultPanel early;
    early.setText("9,8");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&early);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QVERIFY(accessible->textInterface() != nullptr);
    QCOMPARE(accessible->textInterface()->text(0, 3), QString("9,8"));
  }
  void init() { window_ = ShownWindow(); }
  void cleanup() { window_.reset(); }

  static QStringList LabelledBy(QAccessibleInterface* accessible) {
    QStringList names;
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
      names << other->object()->objectName();
    }
    return names;
  }

  // An entry is named after the first line of the caption above it; the
  // lines below are its description, since screen readers read only the
  // first label of a control.
  void entriesNamedAfterTheCaptionsAbove_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("Edit1") << "Edit1"
                           << "NombreAccus" << QString() << QStringList{"NombreAccus"};
    QTest::newRow("Edit3") << "Edit3" << QString::fromUtf8("Capacite en Ampère")
                           << QString::fromUtf8("et virgule pour décimal")
                           << QStringList{"Capacite_en_mA", "Pour_un_accus"};
  }

  void entriesNamedAfterTheCaptionsAbove() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, labels);
    QAccessibleInterface* accessible = of(control);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    // In the order of the lines, the first being the one screen readers read.
    QCOMPARE(LabelledBy(accessible), labels);
  }

  // A panel is read as "caption, value, role": its name is the text it
  // shows, its caption comes through the labelled-by relation, and the
  // caption is named with spaces for underscores, which a screen reader
  // would spell out; the label still shows its underscores.
  void panelsNamedAfterWhatTheyShow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("Umin") << "Umin"
                          << "TensionMini"
                          << "TensionMini"
                          << "TensionMini";
    QTest::newRow("Umax") << "Umax"
                          << "TensionMaxi"
                          << "TensionMaxi"
                          << "TensionMaxi";
    QTest::newRow("TypePNP") << "TypePNP"
                             << "Transistor"
                             << "Transistor"
                             << "Transistor";
    QTest::newRow("Rmin") << "Rmin"
                          << "Label3"
                          << "R_LED_Min"
                          << "R LED Min";
    QTest::newRow("Rmax") << "Rmax"
                          << "Label2"
                          << "R_LED_Max"
                          << "R LED Max";
    QTest::newRow("Temps_Heure") << "Temps_Heure"
                                 << "Temps_Charge"
                                 << "Temps_Charge"
                                 << "Temps Charge";
    QTest::newRow("Ic") << "Ic"
                        << "Ic_mA"
                        << "Ic_mA"
                        << "Ic mA";
    QTest::newRow("Rc") << "Rc"
                        << "Rc_Ohms"
                        << "Rc_Ohms"
                        << "Rc Ohms";
    QTest::newRow("P_Rc") << "P_Rc"
                          << "Label1"
                          << "Rc_Watts"
                          << "Rc Watts";
  }

  void panelsNamedAfterWhatTheyShow() {
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    QAccessibleInterface* accessible = of(control);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    // Before any computation a panel shows its own name.
    QCOMPARE(accessible->text(QAccessible::Name), control);
    QCOMPARE(accessible->text(QAccessible::Value), control);
    QCOMPARE(LabelledBy(accessible), QStringList{label});
    QAccessibleInterface* above = of(label);
    QCOMPARE(above->role(), QAccessible::StaticText);
    QCOMPARE(above->text(QAccessible::Name), spoken);
    QCOMPARE(Find<QLabel>(*window_, label)->text(), caption);
    const auto labelFor = above->relations(QAccessible::Labelled);
    QCOMPARE(labelFor.size(), 1);
    QCOMPARE(labelFor.front().first->object(), Find(*window_, control));
  }

  // The name follows the text, in the panels of the computation only. (Qt
  // sends accessibility events only to a platform bridge, which the
  // offscreen platform has not: the name-changed event is checked over
  // AT-SPI under Xvfb.)
  void aNewTextIsANewName() {
    window_->Edit1->setText("4");
    QVERIFY(!WatchBoxDuring([&] { Click(window_->Calcul); }).shown);
    const std::map<QString, QString> expected{
        {"Umax", "9,8"},  {"Umin", "8,6"},        {"Rmin", "550"},
        {"Rmax", "650"},  {"Ic", "Ic"},           {"Rc", "Rc"},
        {"P_Rc", "P_Rc"}, {"TypePNP", "TypePNP"}, {"Temps_Heure", "Temps_Heure"}};
    for (const auto& [panel, name] : expected) {
      QCOMPARE(of(panel)->text(QAccessible::Name), name);
    }
  }

  void panelsExposeTheirCurrentText() {
    QAccessibleInterface* umax = of("Umax");
    QVERIFY(umax->textInterface() != nullptr);
    QCOMPARE(umax->textInterface()->text(0, umax->textInterface()->characterCount()),
             QString("Umax"));
    window_->Edit1->setText("4");
    QVERIFY(!WatchBoxDuring([&] { Click(window_->Calcul); }).shown);
    QCOMPARE(umax->text(QAccessible::Name), QString("9,8"));
    QCOMPARE(umax->text(QAccessible::Value), QString("9,8"));
    QAccessibleTextInterface* text = umax->textInterface();
    QCOMPARE(text->characterCount(), 3);
    QCOMPARE(text->text(0, 3), QString("9,8"));
    QCOMPARE(text->text(1, 2), QString(","));
    QCOMPARE(text->selectionCount(), 0);
    // The characters stand where they are drawn, inside the panel.
    const QRect panel(window_->Umax->mapToGlobal(QPoint()), window_->Umax->size());
    QVERIFY(panel.contains(text->characterRect(0)));
    QCOMPARE(text->offsetAtPoint(text->characterRect(2).center()), 2);
  }

  // Orca reads an entry's text run by run of the same attributes: each run
  // must hold characters, and together they must hold the whole text.
  void entriesTextIsOneRunOfPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Nb ?") << "Nb ?";
    QTest::newRow("one character") << "4";
    QTest::newRow("a separator") << "1,2";
    QTest::newRow("empty") << "";
  }

  void entriesTextIsOneRunOfPlainText() {
    QFETCH(QString, text);
    window_->Edit3->setText(text);
    QAccessibleTextInterface* edit3 = of("Edit3")->textInterface();
    QVERIFY(edit3 != nullptr);
    QCOMPARE(edit3->characterCount(), text.size());
    QCOMPARE(edit3->text(0, edit3->characterCount()), text);
    for (int offset = 0; offset < text.size(); ++offset) {
      int start = -1;
      int end = -1;
      QCOMPARE(edit3->attributes(offset, &start, &end), QString());
      QCOMPARE(start, 0);
      QCOMPARE(end, text.size());
    }
  }

  void entriesExposeTextCaretAndSelection() {
    EntryField* edit1 = window_->Edit1;
    QAccessibleInterface* accessible = of("Edit1");
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(accessible->editableTextInterface() != nullptr);
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->state().selectableText);
    QVERIFY(accessible->state().focusable);
    QVERIFY(!accessible->state().readOnly);
    QCOMPARE(accessible->text(QAccessible::Value), QString("Nb ?"));

    // At start Edit1 has the focus and its whole text selected.
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 4);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setSelection(0, 1, 3);
    QCOMPARE(edit1->selectedText(), QString("b "));
    text->setCursorPosition(2);
    QCOMPARE(text->cursorPosition(), 2);
    QCOMPARE(edit1->cursorPosition(), 2);
    QCOMPARE(text->text(1, 3), QString("b "));
    QCOMPARE(text->text(2, -1), QString(" ?"));
    QCOMPARE(text->text(3, 1), QString());

    // Edited through the interface, the entry's own text changes.
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    editable->replaceText(0, 2, "12");
    QCOMPARE(edit1->text(), QString("12 ?"));
    editable->deleteText(2, 4);
    QCOMPARE(edit1->text(), QString("12"));
    editable->insertText(1, ",");
    QCOMPARE(edit1->text(), QString("1,2"));
    accessible->setText(QAccessible::Value, "4");
    QCOMPARE(edit1->text(), QString("4"));
  }

  // Each character's box lies inside the entry, left to right, where a
  // point in it finds it again; whichever the caret's place.
  void entriesPlaceTheirCharacters() {
    EntryField* edit3 = window_->Edit3;
    QAccessibleTextInterface* text = of("Edit3")->textInterface();
    const QRect entry(edit3->mapToGlobal(QPoint()), edit3->size());
    for (int caret : {0, 5, 12}) {
      edit3->setCursorPosition(caret);
      int previousRight = entry.left();
      for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect box = text->characterRect(offset);
        QVERIFY2(entry.contains(box), qPrintable(QString::number(offset)));
        QVERIFY(box.left() >= previousRight - 1);
        previousRight = box.right();
        QCOMPARE(text->offsetAtPoint(box.center()), offset);
      }
    }
    QCOMPARE(text->characterRect(-1), QRect());
    QCOMPARE(text->characterRect(text->characterCount()), QRect());
    QCOMPARE(text->offsetAtPoint(entry.topLeft() - QPoint(5, 5)), -1);
  }

  void buttonsSayWhatTheyCompute() {
    QAccessibleInterface* calcul = of("Calcul");
    QAccessibleInterface* calculI = of("Calcul_I");
    QCOMPARE(calcul->text(QAccessible::Name), QString("Calculer"));
    QCOMPARE(calculI->text(QAccessible::Name), QString("Calculer"));
    const QString first = calcul->text(QAccessible::Description);
    const QString second = calculI->text(QAccessible::Description);
    // The captions as they are read aloud, without underscores.
    QVERIFY(!first.contains('_'));
    QVERIFY(!second.contains('_'));
    for (const char* word :
         {"NombreAccus", "TensionMini", "TensionMaxi", "R LED Min", "R LED Max"}) {
      QVERIFY2(first.contains(word), word);
    }
    for (const char* word : {"Ic mA", "Rc Ohms", "Rc Watts", "Temps Charge", "Transistor"}) {
      QVERIFY2(second.contains(word), word);
    }
  }

  void thePicturesAreNamed() {
    QVERIFY(!of("Doc")->text(QAccessible::Name).isEmpty());
    QVERIFY(!of("ChargAcc")->text(QAccessible::Name).isEmpty());
  }

  void aLabelLooksTheSameWithItsBuddy() {
    for (const char* name : {"TensionMaxi", "Capacite_en_mA", "NombreAccus"}) {
      auto* label = Find<QLabel>(*window_, name);
      QVERIFY(label->buddy() != nullptr);
      QLabel plain(label->text(), label->parentWidget());
      plain.setFont(label->font());
      plain.setTextFormat(Qt::PlainText);
      plain.setAlignment(label->alignment());
      plain.setMargin(0);
      plain.setIndent(0);
      plain.setAutoFillBackground(true);
      plain.setGeometry(label->geometry());
      QCOMPARE(label->grab().toImage(), plain.grab().toImage());
    }
  }
};

WINDOW_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
