// Both buttons end to end: the panels before any computation, the texts after
// clicks (compared with the form model driven the same way, so the window
// neither loses nor invents a text), the state that survives an error, and
// the decimal separator read again on a locale change.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "entry_field.h"
#include "error_display.h"
#include "formulaire.h"
#include "separateur.h"
#include "support.h"

namespace {

QString NameOf(const TexteFormulaire& texte) {
  return QString::fromUtf8(texte.nom.data(), std::ssize(texte.nom));
}

// The form's texts of one kind, by name: the nine panels or the two entries.
QStringList Names(GenreTexte genre) {
  QStringList names;
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    if (texte.genre == genre) names << NameOf(texte);
  }
  return names;
}

const QStringList kPanels = Names(GenreTexte::Panneau);

QString ModelText(const Formulaire& model, const QString& name) {
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    if (NameOf(texte) == name) return QString::fromStdString(model.*texte.membre);
  }
  qFatal("no text of the form is named %s", qPrintable(name));
}

}  // namespace

class ClicksTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Fenetre> window_;

  QString shown(const QString& name) const {
    if (auto* panel = Find<ResultPanel>(*window_, name)) return panel->text();
    return Find<QLineEdit>(*window_, name)->text();
  }
  // Clicks `button` with the mouse; the error box's text, or a null string.
  QString click(const QString& button) {
    const SeenBox box = WatchBoxDuring([&] { Click(Find(*window_, button)); });
    return box.shown ? box.text : QString();
  }

 private slots:
  void initTestCase() { SeparateurDecimal = ','; }
  void init() { window_ = ShownWindow(); }
  void cleanup() {
    window_.reset();
    SeparateurDecimal = ',';
  }

  void panelsShowTheirNamesBeforeAnyComputation() {
    for (const QString& panel : kPanels) QCOMPARE(shown(panel), panel);
  }

  // The form's texts are the window's panels and entries, none missing.
  void theFormsTextsAreTheWindowsControls() {
    const auto names = [this]<class Control>(Control*) {
      QStringList found;
      for (const Control* c : window_->widget()->findChildren<Control*>()) found << c->objectName();
      found.sort();
      return found;
    };
    QStringList panels = kPanels, entries = Names(GenreTexte::Entree);
    panels.sort();
    entries.sort();
    QCOMPARE(names(static_cast<ResultPanel*>(nullptr)), panels);
    QCOMPARE(names(static_cast<QLineEdit*>(nullptr)), entries);
  }

  void firstButtonFillsItsFourPanels() {
    window_->Edit1->setText("4");
    QCOMPARE(click("Calcul"), QString());
    QCOMPARE(shown("Umax"), QString("9,8"));
    QCOMPARE(shown("Umin"), QString("8,6"));
    QCOMPARE(shown("Rmin"), QString("550"));
    QCOMPARE(shown("Rmax"), QString("650"));
    QCOMPARE(shown("Edit3"), QString());
    // The second button's panels are not touched.
    for (const char* panel : {"Temps_Heure", "P_Rc", "Ic", "Rc", "TypePNP"}) {
      QCOMPARE(shown(panel), QString(panel));
    }
  }

  void typedTextsReachTheModel() {
    Find(*window_, "Edit1")->setFocus(Qt::TabFocusReason);
    Type(window_.get(), "4");
    QCOMPARE(shown("Edit1"), QString("4"));
    QCOMPARE(click("Calcul"), QString());
    QCOMPARE(shown("Umax"), QString("9,8"));
    Find(*window_, "Edit3")->setFocus(Qt::TabFocusReason);
    Type(window_.get(), "1,5");
    QCOMPARE(shown("Edit3"), QString("1,5"));
    QCOMPARE(click("Calcul_I"), QString());
    Formulaire model;
    model.Edit1 = shown("Edit1").toStdString();
    model.Cliquer(Bouton::Calcul);
    model.Edit3 = shown("Edit3").toStdString();
    model.Cliquer(Bouton::Calcul_I);
    for (const QString& panel : kPanels) QCOMPARE(shown(panel), ModelText(model, panel));
  }

  // Each row: steps "1=<text>" (Edit1), "3=<text>" (Edit3), "C" (Calcul),
  // "I" (Calcul_I). After every click the window shows what the model shows
  // and its error box says what the model returned.
  void clicksShowWhatTheModelComputes_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("cell count then capacity") << QStringList{"1=4", "C", "3=1", "I"};
    QTest::newRow("capacity with a comma") << QStringList{"1=6", "C", "3=0,75", "I"};
    QTest::newRow("capacity before any cell count") << QStringList{"3=2", "I"};
    QTest::newRow("large capacity") << QStringList{"1=10", "C", "3=40", "I"};
    QTest::newRow("first button empties Edit3") << QStringList{"1=4", "3=1", "C", "I"};
    QTest::newRow("untouched entries") << QStringList{"C", "I"};
    QTest::newRow("a point is not the separator") << QStringList{"1=4.5", "C"};
    QTest::newRow("zero capacity keeps the panels")
        << QStringList{"1=4", "C", "3=1", "I", "3=0", "I", "3=2", "I"};
    QTest::newRow("overflowing cell count")
        << QStringList{"1=4", "C", "1=1,55E306", "C", "3=1", "I"};
    QTest::newRow("repeating the same click") << QStringList{"1=4", "C", "C", "3=1", "I", "I"};
    QTest::newRow("spaces and exponent") << QStringList{"1= 1E1 ", "C", "3=5e-1", "I"};
    QTest::newRow("accented text") << QStringList{"1=Éé ñ", "C"};
    QTest::newRow("negative count") << QStringList{"1=-3", "C", "3=-1", "I"};
  }

  void clicksShowWhatTheModelComputes() {
    QFETCH(QStringList, steps);
    Formulaire model;
    for (const QString& step : steps) {
      if (step.startsWith("1=")) {
        window_->Edit1->setText(step.mid(2));
        continue;
      }
      if (step.startsWith("3=")) {
        window_->Edit3->setText(step.mid(2));
        continue;
      }
      const bool first = step == "C";
      model.Edit1 = window_->Edit1->text().toStdString();
      model.Edit3 = window_->Edit3->text().toStdString();
      const std::optional<std::string> error =
          model.Cliquer(first ? Bouton::Calcul : Bouton::Calcul_I);
      const QString box = click(first ? "Calcul" : "Calcul_I");
      QCOMPARE(box, error ? QString::fromStdString(*error) : QString());
      for (const QString& name : kPanels + Names(GenreTexte::Entree)) {
        QCOMPARE(shown(name), ModelText(model, name));
      }
    }
  }

  void anOverflowLeavesThePanelsButEmptiesEdit3() {
    window_->Edit1->setText("4");
    click("Calcul");
    window_->Edit1->setText("1,55E306");
    window_->Edit3->setText("2");
    QCOMPARE(click("Calcul"), QString::fromUtf8("Débordement en virgule flottante."));
    QCOMPARE(shown("Umax"), QString("9,8"));
    QCOMPARE(shown("Rmax"), QString("650"));
    QCOMPARE(shown("Edit3"), QString());
    window_->Edit3->setText("1");
    QCOMPARE(click("Calcul_I"), QString());
    QCOMPARE(shown("P_Rc"), QString("2,635E305"));
  }

  void aPanelWithTheSameTextIsNotRedrawn() {
    window_->Edit1->setText("4");
    click("Calcul");
    PaintCounter counter;
    QWidget* umax = Find(*window_, "Umax");
    umax->installEventFilter(&counter);
    // The first result's repaint, should it still be waiting, is not the one
    // that counts.
    QVERIFY(DeliverPostedEvents());
    counter.count = 0;
    click("Calcul");
    // A repaint is posted when the text is set; once every posted event is
    // delivered, one the click asked for would have been counted.
    QVERIFY(DeliverPostedEvents());
    QCOMPARE(counter.count, 0);
    window_->Edit1->setText("5");
    click("Calcul");
    QTRY_VERIFY_WITH_TIMEOUT(counter.count > 0, kPatience);
  }

  // The entry keeps the whole text; the box shows its start and its end.
  void aVeryLongEntryTextIsShownShortenedInTheBox() {
    const QString longText = "debut" + QString(200000, QChar('x')) + "fin";
    window_->Edit1->setText(longText);
    QCOMPARE(window_->Edit1->text().size(), longText.size());
    const QString box = click("Calcul");
    QCOMPARE(box, "'debut" + QString(kShownHead - 6, QChar('x')) + QChar(0x2026) +
                      QString(kShownTail - 56, QChar('x')) +
                      "fin' n'est pas une valeur en virgule flottante correcte.");
    QCOMPARE(window_->Edit1->text(), longText);
  }

  // The undo history of an entry is bounded: a long paste drops it (it once
  // kept 30 MB for each paste of a million characters), while the edits of an
  // entry of a normal length stay undoable, and so do those after the paste.
  void aLongPasteDropsTheUndoHistoryButNormalEditsKeepIt() {
    QLineEdit& entry = *window_->Edit1;
    entry.setFocus();
    entry.selectAll();
    QTest::keyClicks(&entry, "12");
    QVERIFY(entry.isUndoAvailable());
    entry.undo();
    QCOMPARE(entry.text(), QString("Nb ?"));

    const QString pasted(EntryField::kUndoBudget, QLatin1Char('7'));
    entry.selectAll();
    entry.insert(pasted);  // the road of every paste
    QTRY_VERIFY_WITH_TIMEOUT(!entry.isUndoAvailable(), kPatience);
    QCOMPARE(entry.text(), pasted);
    QCOMPARE(entry.cursorPosition(), pasted.size());

    QTest::keyClicks(&entry, "5");
    QVERIFY(entry.isUndoAvailable());
    entry.undo();
    QCOMPARE(entry.text(), pasted);
    QVERIFY(!entry.isUndoAvailable());
  }

  // An 8-bit locale's separator (ps_AF.ISIRI-3342's 0xAE) is the character it
  // stands for, U+066B: typed as such, and shown as such.
  void aSeparatorOfSeveralBytesIsReadAndShown() {
    SeparateurDecimal = "\xD9\xAB";
    const QString arabic = QString(QChar(0x066B));
    window_->Edit1->setText("0" + arabic + "5");
    QCOMPARE(click("Calcul"), QString());
    QCOMPARE(shown("Umax"), "4" + arabic + "9");
    window_->Edit1->setText("0.5");
    QCOMPARE(click("Calcul"),
             QString::fromUtf8("'0.5' n'est pas une valeur en virgule flottante correcte."));
    QCOMPARE(shown("Umax"), "4" + arabic + "9");
  }

  void theSeparatorIsReadAgainOnALocaleChange() {
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    // The notice a platform gives Qt when the user's locale changes.
    QEvent notice(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &notice);
    const std::string separator = SeparateurDecimal;
    if (saved.isNull()) {
      qunsetenv("LC_ALL");
    } else {
      qputenv("LC_ALL", saved);
    }
    QCOMPARE(separator, std::string("."));
    // From the next click on, the point is read and written.
    window_->Edit1->setText("4.5");
    QCOMPARE(click("Calcul"), QString());
    Formulaire model;
    model.Edit1 = shown("Edit1").toStdString();
    QVERIFY(!model.Cliquer(Bouton::Calcul));
    QCOMPARE(shown("Umax"), ModelText(model, "Umax"));
    QVERIFY(!shown("Umax").contains(','));
  }
};

WINDOW_TEST_MAIN(ClicksTest)
#include "tst_clicks.moc"
