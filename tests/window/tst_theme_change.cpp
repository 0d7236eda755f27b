// A change of the desktop's colours while the window is open: afterwards the
// window looks exactly as a window started under the new colours (every
// widget's palette, and the drawn window pixel for pixel), and changing back
// gives the start look again. The changes come the ways desktops make them:
// the application's palette alone; a theme that sets its scheme on every
// widget after its theme-change notice (qt6ct); a new style; and a style
// whose own palette turns dark while the application's stays as it was (the
// GTK platform theme under Qt 6.4).
#include <QAbstractAnimation>
#include <QMap>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <iterator>
#include <memory>

#include "support.h"

namespace {

// qt6ct's "darker" scheme, its 21 colour roles in QPalette's order.
const char* const kDarker[] = {"#ffffff", "#424245", "#979797",  "#5e5c5b", "#302f2e", "#4a4947",
                               "#ffffff", "#ffffff", "#ffffff",  "#3d3d3d", "#222020", "#e7e4e0",
                               "#12608a", "#f9f9f9", "#0986d3",  "#a70b06", "#5c5b5a", "#ffffff",
                               "#3f3f36", "#ffffff", "#80ffffff"};

QPalette Darker() {
  QPalette palette;
  // Qt 6.6 added a 22nd role (Accent) that the scheme does not name: it keeps
  // Qt's own.
  for (std::size_t role = 0; role < std::size(kDarker); ++role) {
    palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(kDarker[role]));
  }
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor("#808080"));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor("#808080"));
  return palette;
}

// A light scheme whose 3-D dark shadow is translucent, as some styles give it.
QPalette TranslucentShadow() {
  QPalette palette = std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette();
  palette.setColor(QPalette::Shadow, QColor(0, 0, 0, 90));
  palette.setColor(QPalette::Button, QColor(0xE0, 0xD8, 0xC8));
  return palette;
}

// Fusion whose own palette follows a switch, as a style's does when a GTK
// theme turns dark.
class SwitchingStyle : public QProxyStyle {
 public:
  SwitchingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  QPalette standardPalette() const override {
    return dark ? Darker() : baseStyle()->standardPalette();
  }
  bool dark = false;
};

enum class Way {
  ApplicationPalette,   // QApplication::setPalette, nothing else
  SchemeOnEveryWidget,  // and the theme's notice, then its scheme set on every widget
  NewStyle,             // QApplication::setStyle
  StyleTurnsDark,       // the style's own palette changes, a theme notice, nothing else
};

// Every widget of the window, its box included, by its place in the tree.
QString PathOf(const QWidget& window, const QWidget* widget) {
  QStringList path;
  for (; widget != &window; widget = widget->parentWidget()) {
    const QWidget* parent = widget->parentWidget();
    const auto siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    path.prepend(QString("%1:%2#%3")
                     .arg(widget->metaObject()->className(), widget->objectName())
                     .arg(siblings.indexOf(const_cast<QWidget*>(widget))));
  }
  return path.join('/');
}

QStringList ColoursOf(const QPalette& palette) {
  QStringList colours;
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      colours << palette
                     .color(static_cast<QPalette::ColorGroup>(group),
                            static_cast<QPalette::ColorRole>(role))
                     .name(QColor::HexArgb);
    }
  }
  return colours;
}

// `palette` with every colour of every group marked as set, as a theme's
// scheme is.
QPalette Explicit(const QPalette& palette) {
  QPalette marked;
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      marked.setColor(g, r, palette.color(g, r));
    }
  }
  return marked;
}

// What a person would see: the window drawn, and the colours every widget
// has to draw with (the error box's too, which the drawing leaves out).
struct Look {
  QImage drawn;
  QMap<QString, QStringList> palettes;
};

Look LookOf(Fenetre& window) {
  Look look{window.grab().toImage().convertToFormat(QImage::Format_RGB32), {}};
  look.palettes.insert("", ColoursOf(window.palette()));
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    look.palettes.insert(PathOf(window, widget), ColoursOf(widget->palette()));
  }
  return look;
}

// Empty when `seen` is `expected`, else where they first differ.
QString Difference(const Look& seen, const Look& expected) {
  for (auto it = expected.palettes.begin(); it != expected.palettes.end(); ++it) {
    const QStringList colours = seen.palettes.value(it.key());
    if (colours != it.value()) {
      for (int i = 0; i < colours.size(); ++i) {
        if (colours[i] != it.value()[i]) {
          return QString("%1: colour %2 (group %3, role %4) is %5, a start gives %6")
              .arg(it.key().isEmpty() ? "the window" : it.key())
              .arg(i)
              .arg(i / QPalette::NColorRoles)
              .arg(i % QPalette::NColorRoles)
              .arg(colours[i], it.value()[i]);
        }
      }
      return it.key() + ": missing";
    }
  }
  if (seen.palettes.size() != expected.palettes.size()) return "not the same widgets";
  if (seen.drawn.size() != expected.drawn.size()) return "not the same size";
  for (int y = 0; y < seen.drawn.height(); ++y) {
    for (int x = 0; x < seen.drawn.width(); ++x) {
      if (seen.drawn.pixel(x, y) != expected.drawn.pixel(x, y)) {
        return QString("pixel %1,%2 is %3, a start draws %4")
            .arg(x)
            .arg(y)
            .arg(QColor(seen.drawn.pixel(x, y)).name(), QColor(expected.drawn.pixel(x, y)).name());
      }
    }
  }
  return QString();
}

// The window as a user leaves it: an error box seen and dismissed, the
// focus back on Calcul. By keyboard: the mouse left over a button would
// light it up in one window and not in the other.
std::unique_ptr<Fenetre> UsedWindow() {
  std::unique_ptr<Fenetre> window = ShownWindow();
  window->Calcul->setFocus(Qt::TabFocusReason);
  if (!WatchBoxDuring([&] { Press(window.get(), Qt::Key_Return); }).shown) {
    qWarning("no error box came up");
  }
  return window;
}

// Whether a style is still animating one of the window's widgets: Qt's
// styles (Fusion, Windows) parent their animations to the widget they draw.
bool Animating(const Fenetre& window) {
  for (const QAbstractAnimation* animation : window.findChildren<QAbstractAnimation*>()) {
    if (animation->state() == QAbstractAnimation::Running) return true;
  }
  return false;
}

// The look of a window that starts under the desktop's colours of now, once
// it has settled: a style may still be animating the focus leaving Edit1.
// Settled is: no animation running, every repaint delivered, and the same
// look drawn twice in a row with nothing waiting in between.
Look LookOfAStart() {
  const std::unique_ptr<Fenetre> window = UsedWindow();
  Look last;
  const bool settled = QTest::qWaitFor(
      [&] {
        if (Animating(*window) || !DeliverPostedEvents()) return false;
        Look now = LookOf(*window);
        const bool same = !last.drawn.isNull() && Difference(now, last).isEmpty();
        last = std::move(now);
        return same && !Animating(*window);
      },
      kPatience);
  if (!settled) qWarning("the window did not settle");
  return last.drawn.isNull() ? LookOf(*window) : last;
}

}  // namespace

class ThemeChangeTest : public QObject {
  Q_OBJECT

 private:
  SwitchingStyle* switching_ = nullptr;

  // The application's palette as nobody set it: the style's own, which Qt
  // takes at a start.
  void takeTheStylesPalette() {
    QPalette own = switching_->standardPalette();
    own.setResolveMask(0);
    QApplication::setPalette(own);
  }

  // The desktop at the window's start: the switching Fusion, light, and its
  // own palette.
  void startingDesktop() {
    switching_ = new SwitchingStyle;
    QApplication::setStyle(switching_);
    takeTheStylesPalette();
  }

  // The desktop a start under the new colours finds.
  void newDesktop(Way way, const QPalette& scheme, const QString& style) {
    startingDesktop();
    switch (way) {
      case Way::ApplicationPalette:
      case Way::SchemeOnEveryWidget:
        QApplication::setPalette(scheme);
        break;
      case Way::NewStyle:
        QApplication::setStyle(QStyleFactory::create(style));
        break;
      case Way::StyleTurnsDark:
        // A start under the dark theme shows the style's dark palette.
        switching_->dark = true;
        QApplication::setPalette(switching_->standardPalette());
        break;
    }
  }

  // The desktop changed while the window is open, to `scheme` or `style`.
  void change(Way way, const QPalette& scheme, const QString& style) {
    switch (way) {
      case Way::ApplicationPalette:
        QApplication::setPalette(scheme);
        break;
      case Way::SchemeOnEveryWidget:
        QApplication::setPalette(scheme);
        for (QWidget* widget : QApplication::allWidgets()) {
          QEvent notice(QEvent::ThemeChange);
          QApplication::sendEvent(widget, &notice);
          widget->setPalette(scheme);
        }
        break;
      case Way::NewStyle:
        if (style.isEmpty()) {
          switching_ = new SwitchingStyle;
          QApplication::setStyle(switching_);
        } else {
          QApplication::setStyle(QStyleFactory::create(style));
        }
        break;
      case Way::StyleTurnsDark:
        switching_->dark = !style.isEmpty();
        for (QWidget* window : QApplication::topLevelWidgets()) {
          QEvent notice(QEvent::ThemeChange);
          QApplication::sendEvent(window, &notice);
        }
        break;
    }
  }

 private slots:
  void initTestCase() { QApplication::setCursorFlashTime(0); }

  void theWindowLooksAsAStartUnderTheNewColours_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<QString>("style");  // the new style; for StyleTurnsDark, not empty
    QTest::newRow("the application's palette: a dark scheme")
        << Way::ApplicationPalette << Darker() << QString();
    QTest::newRow("the application's palette: a translucent shadow")
        << Way::ApplicationPalette << TranslucentShadow() << QString();
    QTest::newRow("a scheme set on every widget: a dark one")
        << Way::SchemeOnEveryWidget << Darker() << QString();
    QTest::newRow("a scheme set on every widget: a light one")
        << Way::SchemeOnEveryWidget << TranslucentShadow() << QString();
    QTest::newRow("a new style: Windows") << Way::NewStyle << QPalette() << "Windows";
    QTest::newRow("the style's own palette turns dark")
        << Way::StyleTurnsDark << QPalette() << "dark";
  }

  void theWindowLooksAsAStartUnderTheNewColours() {
    QFETCH(Way, way);
    QFETCH(QPalette, scheme);
    QFETCH(QString, style);
    newDesktop(way, scheme, style);
    const Look underTheNew = LookOfAStart();

    startingDesktop();
    // Back is a scheme of the start's colours, which a theme then sets as a
    // palette of its own, every colour marked as set.
    const QPalette back = Explicit(QApplication::palette());
    const std::unique_ptr<Fenetre> window = UsedWindow();
    const Look before = LookOf(*window);

    change(way, scheme, style);
    QTRY_COMPARE_WITH_TIMEOUT(Difference(LookOf(*window), underTheNew), QString(), kPatience);
    change(way, back, QString());
    QTRY_COMPARE_WITH_TIMEOUT(Difference(LookOf(*window), before), QString(), kPatience);
  }

  // A notice, a palette set by a theme on a widget and the window's own
  // recolouring, in any order and at once: the window ends as a start.
  void noticesInAnyOrderEndInTheLookOfAStart() {
    const QPalette dark = Darker();
    newDesktop(Way::ApplicationPalette, dark, QString());
    const Look underTheNew = LookOfAStart();
    startingDesktop();
    const std::unique_ptr<Fenetre> window = UsedWindow();
    QApplication::setPalette(dark);
    for (QWidget* widget : window->findChildren<QWidget*>()) widget->setPalette(dark);
    for (QEvent::Type type : {QEvent::StyleChange, QEvent::ThemeChange, QEvent::PaletteChange}) {
      QEvent notice(type);
      QApplication::sendEvent(window.get(), &notice);
      window->Edit1->setPalette(dark);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Difference(LookOf(*window), underTheNew), QString(), kPatience);
  }

  // While the error box is up: the box takes the new colours at once, and
  // once it is dismissed the window is as a start under them.
  void aChangeWhileTheBoxIsUpReachesBoth() {
    const QPalette dark = Darker();
    newDesktop(Way::SchemeOnEveryWidget, dark, QString());
    const Look underTheNew = LookOfAStart();
    startingDesktop();
    const std::unique_ptr<Fenetre> window = UsedWindow();
    bool boxReached = false;
    const SeenBox box = WatchBoxDuring(
        [&] { Press(window.get(), Qt::Key_Return); },
        [&](QMessageBox& shown) {
          change(Way::SchemeOnEveryWidget, dark, QString());
          boxReached = QTest::qWaitFor(
              [&] { return ColoursOf(shown.palette()) == ColoursOf(QApplication::palette()); },
              kPatience);
        });
    QVERIFY(box.shown);
    QVERIFY(boxReached);
    QTRY_COMPARE_WITH_TIMEOUT(Difference(LookOf(*window), underTheNew), QString(), kPatience);
  }
};

WINDOW_TEST_MAIN(ThemeChangeTest)
#include "tst_theme_change.moc"
