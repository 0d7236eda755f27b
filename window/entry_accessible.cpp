/*
 * Answers accessibility calls straight from the line edit and keeps no copy of its text, caret or
 * selection, so an answer reflects the field at that moment. interface_cast hands out the two text
 * interfaces through which a client reads and edits ranges. Offsets count QString's UTF-16 units
 * from 0, end offsets excluded. Range edits rebuild the whole string and give it back through
 * setText, and offsetAtPoint rests on the rectangles of characterRect.
 */
#include "entry_accessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

EntryAccessible::EntryAccessible(QLineEdit* entry)
    : QAccessibleWidget(entry, QAccessible::EditableText) {}

QLineEdit* EntryAccessible::entry() const {
  return static_cast<QLineEdit*>(widget());
}

void* EntryAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast picks the matching base subobject before void* drops the type; a plain `this` could
  // give the caller the wrong address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QString EntryAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return entry()->text();
  return QAccessibleWidget::text(kind);
}

void EntryAccessible::setText(QAccessible::Text kind, const QString& text) {
  if (kind == QAccessible::Value) {
    // setText emits textChanged but not textEdited, so EntryField updates its length without
    // spending its undo budget.
    entry()->setText(text);
  } else {
    QAccessibleWidget::setText(kind, text);
  }
}

QAccessible::State EntryAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = entry()->isReadOnly();
  state.editable = !entry()->isReadOnly();
  state.selectableText = true;
  return state;
}

void EntryAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
  // A line edit has at most one selection, index 0. Without one, selectionStart() is -1, so the
  // zeros set above stand.
  if (selectionIndex != 0 || !entry()->hasSelectedText()) return;
  *startOffset = entry()->selectionStart();
  *endOffset = entry()->selectionEnd();
}

int EntryAccessible::selectionCount() const {
  return entry()->hasSelectedText() ? 1 : 0;
}

void EntryAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void EntryAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) entry()->deselect();
}

void EntryAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  // QLineEdit takes a length, not an end: offsets 2 and 5 select 3 characters.
  if (selectionIndex == 0) entry()->setSelection(startOffset, endOffset - startOffset);
}

int EntryAccessible::cursorPosition() const {
  return entry()->cursorPosition();
}

void EntryAccessible::setCursorPosition(int position) {
  entry()->setCursorPosition(position);
}

QString EntryAccessible::text(int startOffset, int endOffset) const {
  const QString whole = entry()->text();
  startOffset = std::max(startOffset, 0);
  // A negative or too large end means the end of the text: for "12,5", text(1, -1) gives "2,5".
  if (endOffset < 0 || endOffset > whole.size()) endOffset = static_cast<int>(whole.size());
  if (startOffset >= endOffset) return QString();
  return whole.mid(startOffset, endOffset - startOffset);
}

int EntryAccessible::characterCount() const {
  return static_cast<int>(entry()->text().size());
}

// Measured from the caret, which Qt reports where it draws it (the centre of
// its cursor rectangle, within a pixel), so the text's scrolling and margins
// are counted; in screen coordinates.
QRect EntryAccessible::characterRect(int offset) const {
  const QString whole = entry()->text();
  if (offset < 0 || offset >= whole.size()) return QRect();
  const QFontMetrics metrics(entry()->font());
  const int caret = entry()->cursorPosition();
  const QRect caretRect = entry()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const int from = std::min(offset, caret);
  // With the caret at 3, offset 1 measures characters 1 and 2 and lies that far left of the caret;
  // offset 3 measures nothing and starts at the caret.
  const int between = metrics.horizontalAdvance(whole.mid(from, std::max(offset, caret) - from));
  const int left = caretRect.center().x() + (offset < caret ? -between : between);
  const QRect local(left, caretRect.top(), metrics.horizontalAdvance(whole.at(offset)),
                    metrics.height());
  return QRect(entry()->mapToGlobal(local.topLeft()), local.size());
}

// The character under `point`: one of the two beside the caret position
// nearest to it.
int EntryAccessible::offsetAtPoint(const QPoint& point) const {
  const int nearest = entry()->cursorPositionAt(entry()->mapFromGlobal(point));
  // At either end of the text one candidate is -1 or the length; characterRect gives it an empty
  // rectangle, which contains no point.
  for (int offset : {nearest - 1, nearest}) {
    if (characterRect(offset).contains(point)) return offset;
  }
  return -1;
}

void EntryAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // The start is set last, so it is the end left in view when both do not fit; the caret stays
  // there.
  entry()->setCursorPosition(endIndex);
  entry()->setCursorPosition(startIndex);
}

QString EntryAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

void EntryAccessible::deleteText(int startOffset, int endOffset) {
  entry()->setText(entry()->text().remove(startOffset, endOffset - startOffset));
}

void EntryAccessible::insertText(int offset, const QString& text) {
  entry()->setText(entry()->text().insert(offset, text));
}

void EntryAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  entry()->setText(entry()->text().replace(startOffset, endOffset - startOffset, text));
}
