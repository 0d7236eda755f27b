#include "error_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>

#include "erreurs.h"
#include "native_caption.h"
#include "title_rule.h"

void ShowErrorBox(QWidget* window, const QString& text) {
  const QPointer<QWidget> hadFocus = QApplication::focusWidget();
  const QPointer<QWidget> wasActive = QApplication::activeWindow();

  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, window);
  box.setObjectName("ErrorBox");
  // The text quotes whatever was typed: never read it as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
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
