// The keys a button or a result panel answers beyond Qt's own:
//
//   Right, Down   focus to the next windowed control in tab order (wrapping)
//   Left, Up      focus to the previous one
//   (with Alt held the arrows do nothing)
//   Enter         on a button, with no modifier: clicks it
//
// Entries keep the arrows for their caret. Tab and Shift+Tab are Qt's, along
// the focus chain that the window sets in tab order, panels included, so
// that Tab from a panel goes to the next tab stop after it.
#pragma once

#include <QObject>
#include <QWidget>
#include <vector>

class KeyboardNavigation : public QObject {
  Q_OBJECT

 public:
  // `windowed` are the windowed controls in tab order; watches the buttons
  // and panels among them.
  KeyboardNavigation(std::vector<QWidget*> windowed, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void moveFocus(QWidget* from, bool forward) const;

  std::vector<QWidget*> windowed_;
};
