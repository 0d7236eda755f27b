// An entry field that selects its whole text when it receives the focus from
// the keyboard (Tab, Shift+Tab, the arrow keys) or when the window activates
// with the focus in it, so typing replaces the text; a mouse click places the
// caret and selects nothing.
//
// Its undo history is bounded: Qt keeps one step per character inserted or
// removed, never given back while the field lives, so that pasting a million
// characters eight times over once kept 300 MB. Once the edits since the
// history began have touched more characters than kUndoBudget (each edit
// counted as the lengths of the text before and after it), the history is
// dropped, right after the edit that passed the budget: that edit cannot be
// undone, the ones after it can. Typing into an entry of a normal length stays
// far below the budget.
#pragma once

#include <QLineEdit>

class EntryField : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr qsizetype kUndoBudget = 100000;

  explicit EntryField(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void countEdit(const QString& after);
  void forgetHistory();

  qsizetype length_ = 0;
  qsizetype spent_ = 0;
};
