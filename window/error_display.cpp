#include "error_display.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <exception>

#include "erreurs.h"
#include "native_caption.h"
#include "title_rule.h"

namespace {

// The grapheme boundary at or before `position` in `text`.
qsizetype BoundaryAtOrBefore(const QString& text, qsizetype position) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  if (finder.isAtBoundary()) return position;
  const qsizetype before = finder.toPreviousBoundary();
  return before < 0 ? 0 : before;
}

// The box's text reads left to right whatever script it quotes: a label's
// paragraph otherwise takes the direction of its first strong letter, which
// an entry in Hebrew or Arabic makes right to left, period first.
void ReadLeftToRight(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return;
  // The label lays out its text in a document only when the text can be
  // selected or followed; that document carries the direction.
  if (label->textInteractionFlags() == Qt::NoTextInteraction) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  for (QTextDocument* document : label->findChildren<QTextDocument*>()) {
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document->setDefaultTextOption(option);
  }
}

// The window's one error box, made at its first error and shown again for
// every later one: a new box each time left some of itself behind.
QMessageBox& BoxOf(QWidget* window) {
  static const QString name = QStringLiteral("ErrorBox");
  QMessageBox* box = window != nullptr
                         ? window->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly)
                         : nullptr;
  if (box != nullptr) return *box;
  box = new QMessageBox(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, window);
  box->setObjectName(name);
  // The text quotes whatever was typed: never read it as markup.
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  return *box;
}

}  // namespace

QString ShownErrorText(const QString& text) {
  if (text.size() <= kShownHead + kShownTail + 1) return text;
  const qsizetype headEnd = BoundaryAtOrBefore(text.left(kShownHead + 8), kShownHead);
  const qsizetype tailStart = text.size() - kShownTail;
  // Only the neighbourhood of the cut is searched, not the whole text.
  const qsizetype margin = 8;
  const qsizetype from = std::max(headEnd, tailStart - margin);
  const QString around = text.mid(from, tailStart - from + margin);
  const qsizetype tailEnd = from + BoundaryAtOrBefore(around, tailStart - from);
  return text.left(headEnd) + QChar(0x2026) + text.mid(std::max(tailEnd, headEnd));
}

void ShowErrorBox(QWidget* window, const QString& text) {
  const QPointer<QWidget> hadFocus = QApplication::focusWidget();
  const QPointer<QWidget> wasActive = QApplication::activeWindow();

  QMessageBox& box = BoxOf(window);
  box.setWindowTitle(ApplicationTitle());
  box.setText(ShownErrorText(text));
  ReadLeftToRight(box);
  ShowCaptionAsSet(box);
  box.exec();

  // Without a window manager nobody hands the activation back.
  if (wasActive != nullptr) wasActive->activateWindow();
  if (hadFocus != nullptr) hadFocus->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

std::optional<QString> ErrorOfClick(const std::function<std::optional<std::string>()>& click) {
  try {
    if (const std::optional<std::string> text = click()) return QString::fromStdString(*text);
    return std::nullopt;
  } catch (const std::exception& error) {
    return QString::fromStdString(TexteAffiche(error.what()));
  } catch (...) {
    return QString::fromUtf8(kUnknownErrorText);
  }
}

}  // namespace

void RunAtHandlerEdge(QWidget* window,
                      const std::function<std::optional<std::string>()>& click) noexcept {
  if (const std::optional<QString> text = ErrorOfClick(click)) ShowErrorBox(window, *text);
}
