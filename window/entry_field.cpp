#include "entry_field.h"

#include <QFocusEvent>
#include <limits>

namespace {

bool FromKeyboard(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      return false;
  }
}

}  // namespace

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
  // No length limit of its own (Qt's default stops at 32767 characters).
  setMaxLength(std::numeric_limits<int>::max());
  // textEdited comes for the user's edits only, before textChanged, which
  // comes for every change (the program's setText too).
  connect(this, &QLineEdit::textEdited, this, &EntryField::countEdit);
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& text) { length_ = text.size(); });
}

// At most the whole text before was removed and the whole text after inserted.
void EntryField::countEdit(const QString& after) {
  spent_ += length_ + after.size();
  if (spent_ <= kUndoBudget) return;
  spent_ = 0;
  // After the edit has run its course inside Qt, which is still at work on it now.
  QMetaObject::invokeMethod(this, &EntryField::forgetHistory, Qt::QueuedConnection);
}

// setText starts a new, empty history; the caret and the selection stay.
void EntryField::forgetHistory() {
  const int cursor = cursorPosition();
  const int selectionStart = this->selectionStart();
  const int selectionLength = selectedText().size();
  setText(text());
  if (selectionStart >= 0) {
    setSelection(selectionStart == cursor ? selectionStart + selectionLength : selectionStart,
                 selectionStart == cursor ? -selectionLength : selectionLength);
  } else {
    setCursorPosition(cursor);
  }
}

void EntryField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (FromKeyboard(event->reason())) selectAll();
}
