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
}

void EntryField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (FromKeyboard(event->reason())) selectAll();
}
