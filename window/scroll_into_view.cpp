#include "scroll_into_view.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// The new scroll value along one axis, for a control at [start, start+size)
// of the scrolled content, `view` pixels shown from `value` on.
int ValueShowing(int value, int view, int start, int size) {
  if (start < value || size > view) return start;
  if (start + size > value + view) return start + size - view;
  return value;
}

}  // namespace

void ScrollIntoView(QScrollArea& area, const QWidget& control) {
  const QWidget* content = area.widget();
  if (content == nullptr || !content->isAncestorOf(&control)) return;
  const QRect box(control.mapTo(content, QPoint(0, 0)), control.size());
  const QSize view = area.viewport()->size();
  QScrollBar& horizontal = *area.horizontalScrollBar();
  QScrollBar& vertical = *area.verticalScrollBar();
  horizontal.setValue(ValueShowing(horizontal.value(), view.width(), box.x(), box.width()));
  vertical.setValue(ValueShowing(vertical.value(), view.height(), box.y(), box.height()));
}
