// What a screen reader finds in a result panel: a static text whose name,
// value and text are the panel's current text ("9,8"), labelled by the label
// above it (its buddy) and so announced as "TensionMaxi 9,8".
#pragma once

#include <QAccessibleWidget>

class ResultPanel;

class PanelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PanelAccessible(ResultPanel* panel);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text kind) const override;

  // QAccessibleTextInterface: the text can be read, not selected or edited.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QString shown() const;
};
