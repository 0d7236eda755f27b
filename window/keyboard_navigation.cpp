/*
 * Filters key presses on the buttons and result panels of the focus list before those controls see
 * them. Arrows move the focus along the list, wrapping at its ends, and a plain Enter clicks a
 * button. Other controls in the list get no filter, so they keep their own keys but can still be
 * reached.
 */
#include "keyboard_navigation.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <algorithm>

#include "result_panel.h"

namespace {

bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsEnter(const QKeyEvent& key) {
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, which must not count as a modifier held down.
  return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

KeyboardNavigation::KeyboardNavigation(std::vector<QWidget*> windowed, QObject* parent)
    : QObject(parent), windowed_(std::move(windowed)) {
  for (QWidget* control : windowed_) {
    if (qobject_cast<QAbstractButton*>(control) || qobject_cast<ResultPanel*>(control)) {
      control->installEventFilter(this);
    }
  }
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  auto* control = static_cast<QWidget*>(watched);
  if (IsArrow(key.key())) {
    if (!(key.modifiers() & Qt::AltModifier)) {
      moveFocus(control, key.key() == Qt::Key_Right || key.key() == Qt::Key_Down);
    }
    // Alt with an arrow moves nothing but is still kept from the control.
    return true;
  }
  if (IsEnter(key)) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->click();
    return true;
  }
  return false;
}

void KeyboardNavigation::moveFocus(QWidget* from, bool forward) const {
  const auto at = std::ranges::find(windowed_, from);
  if (at == windowed_.end()) return;
  const auto count = static_cast<std::ptrdiff_t>(windowed_.size());
  auto index = at - windowed_.begin();
  // Skip controls that cannot take the focus now (hidden or disabled).
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    // Adding count - 1 steps back without going negative: from 0 of 5, (0 + 4) % 5 = 4.
    index = (index + (forward ? 1 : count - 1)) % count;
    QWidget* next = windowed_[static_cast<std::size_t>(index)];
    if (next->isVisible() && next->isEnabled()) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}
