// The text caret stops blinking after a while without input, as GTK's does
// (gtk-cursor-blink-timeout): a program left open on the desktop then uses
// no processor time at all. Any key or mouse input makes it blink again.
//
//   CaretRest rest(app, std::chrono::seconds(10));   // for the life of app
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QApplication;

class CaretRest : public QObject {
 public:
  CaretRest(QApplication& app, std::chrono::milliseconds idle);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void wake();

  QTimer timer_;
  int flashTime_;
  bool resting_ = false;
};
