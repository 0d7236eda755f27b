// Puts a top-level window's outer frame at the designed place and size,
// title bar and frame included, and leaves it there: nothing centres it or
// moves it onto a screen.
//
// A window manager's frame is known only once the window is shown, so the
// window first asks for a client area of the whole outer size (which is right
// when no window manager draws a frame) and, when the frame's margins become
// known, shrinks the client area by them once and puts the frame's corner
// back at the designed place. Later moves and resizes are the user's.
#pragma once

#include <QObject>
#include <QRect>

class QWidget;

class DesignedPlacement : public QObject {
  Q_OBJECT

 public:
  // Places `window` (hidden, top-level) at `outer` and watches it.
  DesignedPlacement(QWidget* window, QRect outer);

  // True once a frame's margins have been taken into account.
  bool settled() const { return settled_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void correctForFrame();

  QWidget* window_;
  QRect outer_;
  bool settled_ = false;
};
