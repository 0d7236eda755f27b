// What a screen reader finds: every entry and panel under the caption of the
// label above it, with that label as its labelled-by relation; the panels'
// current texts; what each "Calculer" button computes; and nothing of it
// changing what is drawn.
#include <QAccessible>
#include <QLabel>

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

  void namedAfterTheLabelAbove_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("role");
    const int text = QAccessible::StaticText;
    const int edit = QAccessible::EditableText;
    QTest::newRow("Edit1") << "Edit1"
                           << "NombreAccus" << QStringList{"NombreAccus"} << edit;
    QTest::newRow("Edit3") << "Edit3"
                           << QString::fromUtf8("Capacite_en_Ampère et_virgule_pour_décimal")
                           << QStringList{"Capacite_en_mA", "Pour_un_accus"} << edit;
    QTest::newRow("Umin") << "Umin"
                          << "TensionMini" << QStringList{"TensionMini"} << text;
    QTest::newRow("Umax") << "Umax"
                          << "TensionMaxi" << QStringList{"TensionMaxi"} << text;
    QTest::newRow("TypePNP") << "TypePNP"
                             << "Transistor" << QStringList{"Transistor"} << text;
    QTest::newRow("Rmin") << "Rmin"
                          << "R_LED_Min" << QStringList{"Label3"} << text;
    QTest::newRow("Rmax") << "Rmax"
                          << "R_LED_Max" << QStringList{"Label2"} << text;
    QTest::newRow("Temps_Heure") << "Temps_Heure"
                                 << "Temps_Charge" << QStringList{"Temps_Charge"} << text;
    QTest::newRow("Ic") << "Ic"
                        << "Ic_mA" << QStringList{"Ic_mA"} << text;
    QTest::newRow("Rc") << "Rc"
                        << "Rc_Ohms" << QStringList{"Rc_Ohms"} << text;
    QTest::newRow("P_Rc") << "P_Rc"
                          << "Rc_Watts" << QStringList{"Label1"} << text;
  }

  void namedAfterTheLabelAbove() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QStringList, labels);
    QFETCH(int, role);
    QAccessibleInterface* accessible = of(control);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
    QStringList labelledBy;
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
      labelledBy << other->object()->objectName();
    }
    labelledBy.sort();
    labels.sort();
    QCOMPARE(labelledBy, labels);
  }

  void panelsExposeTheirCurrentText() {
    QAccessibleInterface* umax = of("Umax");
    QVERIFY(umax->textInterface() != nullptr);
    QCOMPARE(umax->textInterface()->text(0, umax->textInterface()->characterCount()),
             QString("Umax"));
    window_->Edit1->setText("4");
    QVERIFY(!WatchBoxDuring([&] { Click(window_->Calcul); }).shown);
    QCOMPARE(umax->text(QAccessible::Name), QString("TensionMaxi"));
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

  void buttonsSayWhatTheyCompute() {
    QAccessibleInterface* calcul = of("Calcul");
    QAccessibleInterface* calculI = of("Calcul_I");
    QCOMPARE(calcul->text(QAccessible::Name), QString("Calculer"));
    QCOMPARE(calculI->text(QAccessible::Name), QString("Calculer"));
    const QString first = calcul->text(QAccessible::Description);
    const QString second = calculI->text(QAccessible::Description);
    for (const char* word :
         {"NombreAccus", "TensionMini", "TensionMaxi", "R_LED_Min", "R_LED_Max"}) {
      QVERIFY2(first.contains(word), word);
    }
    for (const char* word : {"Ic_mA", "Rc_Ohms", "Rc_Watts", "Temps_Charge", "Transistor"}) {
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
