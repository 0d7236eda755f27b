/*
 * Brings the program from an existing application object to a running event loop, or to an error
 * box and exit code 1. RunProgram goes through the stages in order and notes a function's address
 * for the stage under way. An exception from a stage ends in its handler, which turns the
 * exception into a class name and message, the address into a module name, and shows them
 * together.
 */
#include "startup.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "picture_box.h"
#include "title_rule.h"

namespace {

struct Failure {
  QString className;
  std::string message;
};

// The type is null when no C++ exception is being handled or a foreign one is. A name that cannot
// be demangled is shown in its raw form.
QString NameOfType(const std::type_info* type) {
  if (type == nullptr) return QStringLiteral("inconnue");
  int status = 0;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  const QString name = QString::fromUtf8(status == 0 ? readable : type->name());
  // The demangled name is a malloc'd buffer, already copied into the QString; after a failure it
  // is null, which free accepts.
  std::free(readable);
  return name;
}

// The exception being handled, as the failure box names it.
Failure CurrentFailure() {
  Failure failure{NameOfType(abi::__cxa_current_exception_type()), {}};
  try {
    // Thrown again to reach the object itself, so this may run only inside a handler: with no
    // exception in flight, a bare throw ends the program. Anything not derived from std::exception
    // keeps an empty message.
    throw;
  } catch (const std::exception& error) {
    failure.message = error.what();
  } catch (...) {
  }
  return failure;
}

QString ModuleOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
}

void ShowStartupFailure(const Failure& failure, const void* address) {
  QMessageBox box(
      QMessageBox::Critical, QString::fromUtf8(kStartupFailureCaption),
      StartupFailureText(failure.className, ModuleOf(address), address, failure.message),
      QMessageBox::Ok);
  box.setObjectName("StartupFailureBox");
  // Class names such as "Box<int>" and the message itself could otherwise be taken for rich text.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// Shown and activated, as a launched program's window is: without a window
// manager nobody else would give it the keyboard.
void ShowWindow(QWidget& window) {
  window.show();
  window.activateWindow();
}

}  // namespace

QString StartupFailureText(const QString& className, const QString& module, const void* address,
                           const std::string& message) {
  // All four values go into one arg() call, so a "%1" inside the message is not replaced in its
  // turn. The address is padded to the pointer's width: with 8-byte pointers, 0x4010a0 reads
  // 00000000004010A0.
  QString text = QString::fromUtf8("Exception %1 dans le module %2 à %3.\n%4")
                     .arg(className, module,
                          QString::number(reinterpret_cast<std::uintptr_t>(address), 16)
                              .toUpper()
                              .rightJustified(2 * sizeof(void*), QLatin1Char('0')),
                          QString::fromStdString(message));
  if (!message.empty() && message.back() != '.') text += QLatin1Char('.');
  return text;
}

bool SpeakQtInFrench(QCoreApplication& app) {
  // The application owns the translator, since installTranslator does not take ownership and it
  // must outlive this call.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

int RunProgram(QApplication& app, const WindowBuilder& build) {
  // Declared outside the try block so that the window lives until the loop returns.
  std::unique_ptr<QWidget> window;
  // The step under way names the module and the address in a failure box.
  const void* step = reinterpret_cast<const void*>(&TitleFromPath);
  try {
    SetApplicationTitle(app, TitleFromPath(QCoreApplication::applicationFilePath()));
    // The result is ignored: missing translations do not stop the start-up.
    SpeakQtInFrench(app);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopFileName));
    step = reinterpret_cast<const void*>(&QApplication::setWindowIcon);
    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(ReadPicture(QString::fromUtf8(kIconPath)))));
    step = reinterpret_cast<const void*>(&RunProgram);
    window = build();
    step = reinterpret_cast<const void*>(&ShowWindow);
    ShowWindow(*window);
  } catch (...) {
    // The box reports the noted stage's address, not the place of the throw. Exceptions from the
    // loop below do not come here.
    ShowStartupFailure(CurrentFailure(), step);
    return 1;
  }
  return QApplication::exec();
}
