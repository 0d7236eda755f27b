// What a screen reader finds in an entry field: an editable text, named and
// described by accessibility.cpp, whose value and text are the entry's text
// ("Nb ?"), with its caret, its selection and the place of each character.
//
// Qt's own interface for line edits reports the text attributes of every
// offset as a run of no characters (start = end = offset); Orca joins such
// runs into one that ends before the last character, and so reads "Nb ?" as
// "Nb ". Here the one run of plain text covers the whole text.
//
// Built for every EntryField (InstallAccessibleInterfaces).
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

class EntryAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit EntryAccessible(QLineEdit* entry);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  // The whole text, whatever `offset` within it: 0 to characterCount().
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* entry() const;
};
