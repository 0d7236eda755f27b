/*
 * Answers a screen reader's questions from the panel's current text, read afresh through shown()
 * at each call, so no copy can go stale. Slices, counts and rectangles all start from that text,
 * and offsetAtPoint finds a character by testing the rectangles that characterRect computes.
 */
#include "panel_accessible.h"

#include <QFontMetrics>

#include "result_panel.h"

PanelAccessible::PanelAccessible(ResultPanel* panel)
    : QAccessibleWidget(panel, QAccessible::StaticText) {}

QString PanelAccessible::shown() const {
  return static_cast<ResultPanel*>(widget())->text();
}

void* PanelAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast moves the pointer to the second base class; a plain this returned as void* would
  // point at the wrong part of the object.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// A screen reader announces an object of the label role by its name: the
// name is the value shown, and the caption above comes through the
// labelled-by relation ("TensionMaxi 9,8 étiquette").
QString PanelAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Name || kind == QAccessible::Value) return shown();
  return QAccessibleWidget::text(kind);
}

void PanelAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

// Out-of-range offsets are clamped, and a negative end means the end of the text: for "9,8", (1,
// -1) gives ",8" and (2, 1) gives an empty string.
QString PanelAccessible::text(int startOffset, int endOffset) const {
  const QString whole = shown();
  if (startOffset < 0) startOffset = 0;
  if (endOffset < 0 || endOffset > whole.size()) endOffset = static_cast<int>(whole.size());
  if (startOffset >= endOffset) return QString();
  return whole.mid(startOffset, endOffset - startOffset);
}

int PanelAccessible::characterCount() const {
  return static_cast<int>(shown().size());
}

// Where the characters stand as drawn: centred in the panel, in screen
// coordinates.
QRect PanelAccessible::characterRect(int offset) const {
  const QString whole = shown();
  if (offset < 0 || offset >= whole.size()) return QRect();
  const QFontMetrics metrics(widget()->font());
  const PanelParts parts = PanelPartsFor(widget()->size(), metrics.height());
  // The left edge is the start of the centred text plus the width of the characters before the
  // offset: for offset 2 in "9,8", the width of "9,".
  const int left = CentredTextLeft(parts.inner, metrics.horizontalAdvance(whole)) +
                   metrics.horizontalAdvance(whole.left(offset));
  const QRect local(left, parts.band.top(), metrics.horizontalAdvance(whole.at(offset)),
                    metrics.height());
  return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int PanelAccessible::offsetAtPoint(const QPoint& point) const {
  // An empty text or a point outside the characters gives -1.
  for (int offset = 0; offset < characterCount(); ++offset) {
    if (characterRect(offset).contains(point)) return offset;
  }
  return -1;
}

// Whatever the offset asked, one run covers the whole text and carries no attributes.
QString PanelAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}
