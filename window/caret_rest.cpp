/*
 * An application-wide event filter restarts a single-shot timer at each input; when it runs out,
 * the caret stops flashing until wake() restores the flash time saved at construction.
 */
#include "caret_rest.h"

#include <QApplication>
#include <QEvent>

CaretRest::CaretRest(QApplication& app, std::chrono::milliseconds idle)
    : QObject(&app), flashTime_(QApplication::cursorFlashTime()) {
  timer_.setSingleShot(true);
  timer_.setInterval(idle);
  // Flash time 0 shows the caret steadily; the line edits stop their timers.
  connect(&timer_, &QTimer::timeout, this, [this] {
    resting_ = true;
    QApplication::setCursorFlashTime(0);
  });
  app.installEventFilter(this);
  timer_.start();
}

bool CaretRest::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::FocusIn:
      wake();
      break;
    default:
      break;
  }
  // Input is only observed: returning true would keep it from its widget.
  return false;
}

void CaretRest::wake() {
  if (resting_) {
    resting_ = false;
    QApplication::setCursorFlashTime(flashTime_);
  }
  timer_.start();
}
