#include "desktop_colours.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <utility>

#include "colours.h"
#include "layout_table.h"

namespace {

// Every colour of every group; QPalette's == also compares the brushes'
// styles and textures, which a scheme never differs in.
bool SameColours(const QPalette& a, const QPalette& b) {
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      if (a.color(g, r) != b.color(g, r)) return false;
    }
  }
  return true;
}

}  // namespace

DesktopColours::DesktopColours(QScrollArea& window, QWidget& client)
    : QObject(&window),
      window_(window),
      client_(client),
      styleColours_(QApplication::style()->standardPalette()) {
  apply();
  window_.installEventFilter(this);
}

void DesktopColours::apply() {
  const QScopedValueRollback<bool> busy(applying_, true);
  const QPalette desktop = QApplication::palette();
  window_.setPalette(colours::ClientPalette());
  // A palette the window did not set was forced on the widget by a theme.
  for (QWidget* widget : window_.findChildren<QWidget*>()) {
    if (widget->testAttribute(Qt::WA_SetPalette)) widget->setPalette(QPalette());
  }
  for (QLineEdit* entry : client_.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    const bool black = RowOf(entry->objectName().toStdString()).font == ControlFont::Black;
    entry->setPalette(colours::EntryPalette(desktop, black));
  }
  for (QLabel* label : client_.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    label->setPalette(colours::LabelPalette(desktop));
  }
  QPalette bars;
  bars.setColor(QPalette::Window, desktop.color(QPalette::Window));
  window_.horizontalScrollBar()->setPalette(bars);
  window_.verticalScrollBar()->setPalette(bars);
  madeFrom_ = desktop;
}

void DesktopColours::applySoon() {
  if (due_) return;
  due_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        due_ = false;
        apply();
      },
      Qt::QueuedConnection);
}

void DesktopColours::followTheStyle() {
  const QPalette now = QApplication::style()->standardPalette();
  const QPalette before = std::exchange(styleColours_, now);
  if (SameColours(now, before) || !SameColours(madeFrom_, before)) return;
  const QScopedValueRollback<bool> busy(applying_, true);
  QApplication::setPalette(now);
}

bool DesktopColours::eventFilter(QObject*, QEvent* event) {
  if (applying_) return false;
  switch (event->type()) {
    case QEvent::ThemeChange:
      followTheStyle();
      [[fallthrough]];
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      // Now, so that no frame shows the colours of before; and once the
      // change is over, for what the theme does after its notice.
      apply();
      applySoon();
      break;
    default:
      break;
  }
  return false;
}
