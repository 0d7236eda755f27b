// The window as built: every control's class, place, size, text, font and tab
// order; no overlaps; the window's own settings, colours and scrolling. At a
// resolution other than 96 dots per inch (QT_FONT_DPI) the same expectations
// hold, scaled by the text height over 13.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>
#include <cmath>
#include <limits>

#include "layout_table.h"
#include "picture_box.h"
#include "result_panel.h"
#include "support.h"

namespace {

// std::lround rounds halves away from zero, so 16.5 becomes 17.
int Rounded(double x) {
  return static_cast<int>(std::lround(x));
}

// One row of designed_controls.tsv: the design, typed once, that both the
// layout table and the built window are held to.
struct DesignedControl {
  QString name;
  QString kind;  // label, entry, button, panel, picture
  int left, top, width, height;
  QString text;  // empty for a picture
  QString font;  // window, bold, black, or empty
  int tabOrder;  // -1 when not a windowed control
};

// Reads the table afresh on each call and returns the rows in file order. An unreadable file or a
// malformed row ends the whole test program through qFatal(), so callers never see a partial list.
QList<DesignedControl> DesignedControls() {
  QFile file(QStringLiteral(DESIGNED_CONTROLS));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    qFatal("cannot read %s", DESIGNED_CONTROLS);
  // A lone "-" marks an empty text or font. The tab order column uses the same mark, turned into
  // -1 below.
  const auto field = [](const QString& f) { return f == "-" ? QString() : f; };
  QList<DesignedControl> rows;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    // Also drops the empty piece that split() leaves after a final newline.
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList f = line.split('\t');
    // split() keeps empty fields, so a missing or extra tab shows up in the count.
    if (f.size() != 9) qFatal("%s: not 9 fields: %s", DESIGNED_CONTROLS, qPrintable(line));
    // The values are listed in the order of the struct's members, so reordering the struct means
    // reordering this line as well.
    rows.append({f[0], f[1], f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), field(f[6]),
                 field(f[7]), f[8] == "-" ? -1 : f[8].toInt()});
  }
  return rows;
}

// Gives the word used in the second column of the design file, so that a mismatch prints as text.
// There is no default label, which lets a compiler warn when a new kind is not handled.
QString KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::Entry:
      return "entry";
    case ControlKind::Button:
      return "button";
    case ControlKind::Panel:
      return "panel";
    case ControlKind::Picture:
      return "picture";
  }
  return {};
}

QString FontName(ControlFont font) {
  switch (font) {
    case ControlFont::Window:
      return "window";
    case ControlFont::Bold:
      return "bold";
    case ControlFont::Black:
      return "black";
    // Matches the empty string that a "-" in the font column is read as.
    case ControlFont::None:
      return {};
  }
  return {};
}

QString Utf8(std::string_view text) {
  // A string_view need not end in a zero byte, so the length is passed along. std::ssize gives it
  // as a signed number, as Qt expects.
  return QString::fromUtf8(text.data(), std::ssize(text));
}

// The variable reads as 0 when it is unset or not a number, and the answer is then 96.
int DotsPerInchUnderTest() {
  const int forced = qEnvironmentVariableIntValue("QT_FONT_DPI");
  return forced > 0 ? forced : 96;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Fenetre> window_;
  // Height of the window font in pixels, measured by init() on the window just shown. It is 13 at
  // 96 dots per inch and is the base of each scaled expectation.
  int textHeight_ = 0;

  // Turns a designed length into pixels. With a text height of 13 the length is unchanged; with
  // 16, 433 becomes 532.9 and so 533. Dividing by 13.0 rather than 13 keeps the fraction for the
  // rounding.
  int scaled(int designed) const { return Rounded(designed * textHeight_ / 13.0); }

 private slots:
  void init() {
    window_ = ShownWindow();
    textHeight_ = QFontMetrics(window_->font()).height();
  }
  void cleanup() { window_.reset(); }

  void windowFontFollowsResolution() {
    const int dpi = DotsPerInchUnderTest();
    QCOMPARE(ScreenDotsPerInch(), dpi);
    const QFont font = window_->font();
    // At 96 dots per inch this gives 11 pixels; at 144 it gives 16.5, rounded to 17.
    QCOMPARE(font.pixelSize(), Rounded(11.0 * dpi / 96));
    // QFontInfo describes the font really in use, not the one asked for, so a machine without
    // DejaVu Sans fails here rather than in the many size checks.
    QCOMPARE(QFontInfo(font).family(), QString("DejaVu Sans"));
    QVERIFY(!font.bold());
    if (dpi == 96) QCOMPARE(textHeight_, 13);
  }

  // The layout table is the design, row for row and in the same order.
  void layoutTableIsTheDesign_data() {
    QTest::addColumn<int>("index");
    const QList<DesignedControl> design = DesignedControls();
    QCOMPARE(design.size(), 27);
    // Both lists must have the same length before the rows are made, since each index is used on
    // both of them.
    QCOMPARE(std::ssize(ControlRows()), design.size());
    for (int i = 0; i < design.size(); ++i) QTest::newRow(qPrintable(design[i].name)) << i;
  }

  void layoutTableIsTheDesign() {
    QFETCH(int, index);
    // Copied, not referenced: the list returned by the call is gone at the end of this statement.
    const DesignedControl d = DesignedControls()[index];
    const ControlRow& row = ControlRows()[index];
    // Rows are paired by position, so a control out of order fails here on its name.
    QCOMPARE(Utf8(row.name), d.name);
    QCOMPARE(KindName(row.kind), d.kind);
    QCOMPARE(QRect(row.left, row.top, row.width, row.height),
             QRect(d.left, d.top, d.width, d.height));
    if (d.kind != "picture") QCOMPARE(Utf8(row.text), d.text);
    QCOMPARE(FontName(row.font), d.font);
    QCOMPARE(row.tabOrder, d.tabOrder);
  }

  void controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    // The designed rows at 96 dots per inch; labels take their caption's width.
    for (const DesignedControl& d : DesignedControls()) {
      QTest::newRow(qPrintable(d.name))
          << d.kind << d.left << d.top << d.width << d.height << d.text << d.font;
    }
  }

  void controls() {
    QFETCH(QString, kind);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, text);
    QFETCH(QString, font);
    const bool bold = font == "bold";
    // The row's tag doubles as the object name by which the control is found.
    const QString name = QTest::currentDataTag();
    QWidget* control = Find(*window_, name);
    QVERIFY(control != nullptr);
    // The parent is the widget inside the scroll area, so the geometry below is in content
    // coordinates and does not depend on scrolling.
    QCOMPARE(control->parentWidget(), window_->widget());
    const QRect box = control->geometry();
    QCOMPARE(box.left(), scaled(left));
    QCOMPARE(box.top(), scaled(top));
    QCOMPARE(control->font().bold(), bold);
    const QFontMetrics metrics(control->font());

    if (kind == "label") {
      auto* label = qobject_cast<QLabel*>(control);
      QVERIFY(label != nullptr);
      QCOMPARE(label->text(), text);
      // Sized to the caption, one line high.
      QCOMPARE(box.size(), QSize(metrics.horizontalAdvance(text), metrics.height()));
      QVERIFY(label->autoFillBackground());
      QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
      QVERIFY(!label->wordWrap());
    } else if (kind == "entry") {
      auto* entry = qobject_cast<QLineEdit*>(control);
      QVERIFY(entry != nullptr);
      QCOMPARE(entry->text(), text);
      // The two edges are scaled and then subtracted; the width is not scaled by itself. With a
      // text height of 16, left 15 and width 100 give 142 - 18 = 124, whereas scaling 100 alone
      // gives 123. Edges that meet in the design therefore still meet after rounding.
      QCOMPARE(box.width(), scaled(left + width) - scaled(left));
      // The height follows the font only: text height plus 8.
      QCOMPARE(box.height(), metrics.height() + 8);
      // QLineEdit stops at 32767 characters unless told otherwise; the largest int amounts to no
      // limit.
      QCOMPARE(entry->maxLength(), std::numeric_limits<int>::max());
      QVERIFY(!entry->isReadOnly());
      QCOMPARE(entry->echoMode(), QLineEdit::Normal);
      QCOMPARE(entry->focusPolicy(), Qt::StrongFocus);
    } else {
      QCOMPARE(box.width(), scaled(left + width) - scaled(left));
      QCOMPARE(box.height(), scaled(top + height) - scaled(top));
    }
    if (kind == "button") {
      auto* button = qobject_cast<QPushButton*>(control);
      QVERIFY(button != nullptr);
      QCOMPARE(button->text(), text);
      // Neither property may be on. This goes with the keyboard tests, where Enter in an entry
      // computes nothing.
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
      QVERIFY(button->focusPolicy() & Qt::TabFocus);
      // An ampersand in a button's caption would give it an Alt shortcut, so an empty shortcut
      // also shows that the caption defines none.
      QVERIFY(button->shortcut().isEmpty());
    }
    if (kind == "panel") {
      auto* panel = qobject_cast<ResultPanel*>(control);
      QVERIFY(panel != nullptr);
      QCOMPARE(panel->text(), text);
      // Keeps both Tab and mouse clicks from giving a panel the focus, although the keyboard tests
      // expect the arrow keys to reach it.
      QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
      QCOMPARE(panel->font(), window_->font());
    }
    if (kind == "picture") {
      QVERIFY(qobject_cast<PictureBox*>(control) != nullptr);
      QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }
    if (kind == "label") QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    // Fonts of their own scale with the text height; the others are the window's.
    const int ownPixels = Rounded(11.0 * textHeight_ / 13);
    if (bold || font == "black") {
      QCOMPARE(control->font().pixelSize(), ownPixels);
    } else if (kind != "picture") {
      QCOMPARE(control->font().pixelSize(), window_->font().pixelSize());
    }
  }

  // Child widgets are listed in the order they were added to their parent, which ties the creation
  // order to the list below. Calling raise() or lower() on a control also reorders its parent's
  // children and would fail here.
  void membersAreTheControlsInDeclarationOrder() {
    const QList<QWidget*> expected{
        window_->Edit1,         window_->Edit3,       window_->Umax,
        window_->Umin,          window_->Ic,          window_->Rc,
        window_->TensionMaxi,   window_->NombreAccus, window_->TensionMini,
        window_->Ic_mA,         window_->Rc_Ohms,     window_->Capacite_en_mA,
        window_->Pour_un_accus, window_->Calcul,      window_->Calcul_I,
        window_->ChargAcc,      window_->P_Rc,        window_->Label1,
        window_->Rmax,          window_->Label2,      window_->Rmin,
        window_->Label3,        window_->Doc,         window_->TypePNP,
        window_->Transistor,    window_->Temps_Heure, window_->Temps_Charge};
    // Parallel to the list above: each name belongs to the pointer at the same index.
    const QStringList names{
        "Edit1",         "Edit3",       "Umax",        "Umin",     "Ic",      "Rc",
        "TensionMaxi",   "NombreAccus", "TensionMini", "Ic_mA",    "Rc_Ohms", "Capacite_en_mA",
        "Pour_un_accus", "Calcul",      "Calcul_I",    "ChargAcc", "P_Rc",    "Label1",
        "Rmax",          "Label2",      "Rmin",        "Label3",   "Doc",     "TypePNP",
        "Transistor",    "Temps_Heure", "Temps_Charge"};
    const QList<QWidget*> children =
        window_->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(children, expected);
    for (int i = 0; i < names.size(); ++i) QCOMPARE(expected[i]->objectName(), names[i]);
  }

  void noTwoControlsOverlap() {
    const QList<QWidget*> controls =
        window_->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 27);
    for (int i = 0; i < controls.size(); ++i) {
      // Starting at i + 1 checks each pair once and never a control against itself, which makes
      // 351 pairs for 27 controls. Controls that only touch do not intersect.
      for (int j = i + 1; j < controls.size(); ++j) {
        if (controls[i]->geometry().intersects(controls[j]->geometry())) {
          QFAIL(qPrintable(controls[i]->objectName() + " overlaps " + controls[j]->objectName()));
        }
      }
    }
  }

  void tabOrderChainsTheWindowedControls() {
    // Along Qt's focus chain, the windowed controls come in tab order.
    QList<DesignedControl> windowed = DesignedControls();
    // Controls with a tab order of -1 take no part; 13 of the 27 remain.
    windowed.removeIf([](const DesignedControl& d) { return d.tabOrder < 0; });
    std::ranges::sort(windowed, {}, &DesignedControl::tabOrder);
    QStringList order;
    for (const DesignedControl& d : windowed) order << d.name;
    QCOMPARE(order.size(), 13);
    QStringList seen;
    QWidget* start = window_->Edit1;
    QWidget* at = start;
    // The focus chain is a ring, so the walk ends when it is back at Edit1. The test comes after
    // the first step because the walk starts on the widget that ends it. Widgets in the ring that
    // have no tab order of their own are passed over by name.
    do {
      if (order.contains(at->objectName())) seen << at->objectName();
      at = at->nextInFocusChain();
    } while (at != start);
    QCOMPARE(seen, order);
  }

  void windowSettings() {
    QCOMPARE(window_->windowTitle(), QString("DerodErovi_1Devuzi_ZurorivIrodedor"));
    QCOMPARE(window_->objectName(), QString("VevudOvezodiz1UziraravorIrevadoVivoriza"));
    QVERIFY(window_->isWindow());
    QCOMPARE(window_->windowState(), Qt::WindowNoState);
    QVERIFY(!(window_->windowFlags() & Qt::WindowStaysOnTopHint));
    // The outer frame is where and as large as designed, whatever the resolution.
    QTRY_COMPARE_WITH_TIMEOUT(window_->frameGeometry(), QRect(971, 163, 442, 480), kPatience);
  }

  void clientAreaAndLabelsInMoneyGreen() {
    const QColor moneyGreen(192, 220, 192);
    const QImage shot = window_->grab().toImage();
    // A corner of the client area no control covers, and a label's box.
    QCOMPARE(QColor(PixelAt(shot, QPoint(window_->viewport()->width() - 2, 2))), moneyGreen);
    QWidget* label = window_->Temps_Charge;
    const QImage labelShot = label->grab().toImage();
    QCOMPARE(QColor(PixelAt(labelShot, QPoint(label->width() - 1, 0))), moneyGreen);
    // Checks the palette besides the pixel above, so the colour is known to come from the label's
    // own background role.
    QCOMPARE(label->palette().color(QPalette::Window), moneyGreen);
  }

  // The roles do not map one to one: an entry's Base is the desktop's Shadow. Edit1 has fixed
  // black text, while the text of Edit3 follows the desktop's WindowText.
  void systemColoursComeFromTheDesktopPalette() {
    const QPalette desktop = QApplication::palette();
    QCOMPARE(window_->Edit1->palette().color(QPalette::Base), desktop.color(QPalette::Shadow));
    QCOMPARE(window_->Edit3->palette().color(QPalette::Base), desktop.color(QPalette::Shadow));
    QCOMPARE(window_->Edit1->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(window_->Edit3->palette().color(QPalette::Text), desktop.color(QPalette::WindowText));
    QCOMPARE(window_->Umax->palette().color(QPalette::Button), desktop.color(QPalette::Button));
    QCOMPARE(window_->Calcul->palette().color(QPalette::Button), desktop.color(QPalette::Button));
    QCOMPARE(window_->TensionMaxi->palette().color(QPalette::WindowText),
             desktop.color(QPalette::WindowText));
  }

  void aNewDesktopPaletteReachesTheControls() {
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Shadow, QColor(10, 20, 30));
    changed.setColor(QPalette::Button, QColor(200, 100, 50));
    QApplication::setPalette(changed);
    // Lets the controls receive the palette change before their colours are read.
    QCoreApplication::processEvents();
    const QColor shadow = window_->Edit1->palette().color(QPalette::Base);
    const QColor face = window_->Umax->palette().color(QPalette::Button);
    const QColor moneyGreen = window_->TensionMaxi->palette().color(QPalette::Window);
    // The desktop palette belongs to the whole application, so it is put back before the
    // comparisons. A failing QCOMPARE returns at once and would otherwise leave the changed
    // colours to the tests that follow. The green must not have moved, since it is not a desktop
    // colour.
    QApplication::setPalette(saved);
    QCOMPARE(shadow, QColor(10, 20, 30));
    QCOMPARE(face, QColor(200, 100, 50));
    QCOMPARE(moneyGreen, QColor(192, 220, 192));
  }

  void scrollableExtentIsTheLargestEdges() {
    int right = 0;
    int bottom = 0;
    for (const QWidget* control :
         window_->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Position plus size is one past the last pixel, which is what a size measures.
      // QRect::right() would give one less.
      right = std::max(right, control->geometry().x() + control->width());
      bottom = std::max(bottom, control->geometry().y() + control->height());
    }
    QCOMPARE(window_->widget()->size(), QSize(right, bottom));
    // The two picture boxes are the lowest; the widest label may pass 421.
    QCOMPARE(bottom, scaled(433));
    QVERIFY(right >= scaled(421));
  }

  void noScrollBarAtTheDesignedSizeAt96Dpi() {
    // The outer size stays 442 by 480 at any resolution while the controls grow with the text, so
    // only the designed resolution promises a fit.
    if (DotsPerInchUnderTest() != 96) QSKIP("the scaled controls may not fit the outer size");
    QVERIFY(!window_->horizontalScrollBar()->isVisible());
    QVERIFY(!window_->verticalScrollBar()->isVisible());
  }

  void shrinkingBringsScrollBarsGrowingMovesNothing() {
    const QPoint umax = window_->Umax->mapTo(window_.get(), QPoint());
    // Smaller than the controls' extent, 421 by 433 as designed, in both directions, so both
    // scroll bars are needed.
    window_->resize(300, 200);
    QTRY_VERIFY_WITH_TIMEOUT(window_->horizontalScrollBar()->isVisible(), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(window_->verticalScrollBar()->isVisible(), kPatience);
    window_->resize(900, 900);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->horizontalScrollBar()->isVisible(), kPatience);
    QVERIFY(!window_->verticalScrollBar()->isVisible());
    // Measured in window coordinates, so both a leftover scroll offset and content centred in the
    // larger window would show as a difference.
    QCOMPARE(window_->Umax->mapTo(window_.get(), QPoint()), umax);
    const QImage shot = window_->grab().toImage();
    // A point near the far corner, well past the designed extent of the controls, so the
    // background has to fill the added space too.
    QCOMPARE(QColor(PixelAt(shot, QPoint(890, 890))), QColor(192, 220, 192));
  }

  void focusScrollsTheControlIntoView_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("tabs");
    // Counted from Edit1, where the focus starts: Calcul, Edit3, Calcul_I takes three presses, and
    // the fourth wraps back to Edit1.
    QTest::newRow("Calcul_I by Tab") << "Calcul_I" << 3;
    QTest::newRow("Edit1 after wrapping") << "Edit1" << 4;
  }

  void focusScrollsTheControlIntoView() {
    QFETCH(QString, target);
    QFETCH(int, tabs);
    window_->resize(120, 60);
    // A visible scroll bar shows that the resize has taken effect before the focus starts to move.
    QTRY_VERIFY_WITH_TIMEOUT(window_->verticalScrollBar()->isVisible(), kPatience);
    for (int i = 0; i < tabs; ++i) Press(window_.get(), Qt::Key_Tab);
    QWidget* control = Find(*window_, target);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), control, kPatience);
    // The control's rectangle as seen through the viewport, so it changes with scrolling. All of
    // it must be visible, which requires the control to fit in the small window.
    const QRect inView(control->mapTo(window_->viewport(), QPoint()), control->size());
    QVERIFY2(window_->viewport()->rect().contains(inView), qPrintable(target));
  }
};

WINDOW_TEST_MAIN(LayoutTest)
#include "tst_layout.moc"
