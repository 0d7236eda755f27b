/*
 * Watches a window's events until its frame margins are known, corrects the client size once, then
 * stops listening.
 */
#include "placement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

DesignedPlacement::DesignedPlacement(QWidget* window, QRect outer)
    : QObject(window), window_(window), outer_(outer) {
  window_->resize(outer_.size());
  // A top-level widget's position is that of its frame.
  window_->move(outer_.topLeft());
  window_->installEventFilter(this);
}

bool DesignedPlacement::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest:
      correctForFrame();
      break;
    default:
      break;
  }
  return false;
}

void DesignedPlacement::correctForFrame() {
  if (settled_ || !window_->isVisible() || window_->windowHandle() == nullptr) return;
  const QMargins frame = window_->windowHandle()->frameMargins();
  // Null margins keep the filter in place, so a later event tries again.
  if (frame.isNull()) return;
  // Done before the resize and move below, whose events would otherwise re-enter this correction.
  settled_ = true;
  window_->removeEventFilter(this);
  // With an outer size of 442 x 480 and margins of 1 left, 1 right, 30 top and 1 bottom, the
  // client area becomes 440 x 449.
  const QSize client(outer_.width() - frame.left() - frame.right(),
                     outer_.height() - frame.top() - frame.bottom());
  window_->resize(client);
  window_->move(outer_.topLeft());
}
