// An entry field that selects its whole text when it receives the focus from
// the keyboard (Tab, Shift+Tab, the arrow keys) or when the window activates
// with the focus in it, so typing replaces the text; a mouse click places the
// caret and selects nothing.
#pragma once

#include <QLineEdit>

class EntryField : public QLineEdit {
  Q_OBJECT

 public:
  explicit EntryField(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};
