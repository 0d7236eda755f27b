// Driving the window in a test as the window system would: input goes
// through QWindowSystemInterface (QTest's QWindow overloads), so a modal box
// blocks it exactly as it blocks a user.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "entry_field.h"
#include "fenetre.h"
#include "picture_box.h"
#include "result_panel.h"
#include "scaling.h"

// A test's main(): the layout does its own scaling, as in the program.
#define WINDOW_TEST_MAIN(TestClass)         \
  int main(int argc, char* argv[]) {        \
    LeaveScalingToTheLayout();              \
    QApplication app(argc, argv);           \
    TestClass test;                         \
    QTEST_SET_MAIN_SOURCE_PATH              \
    return QTest::qExec(&test, argc, argv); \
  }

using Fenetre = TVevudOvezodiz1UziraravorIrevadoVivoriza;

// How long anything the window does may take to show, in milliseconds: the
// suites also run on a loaded machine and under qemu-user, where a step that
// takes a millisecond here can take seconds.
constexpr int kPatience = 30000;

// Delivers every event posted so far, and every event those post in turn at
// a higher priority, before it returns: a repaint, a focus move or a handler
// a click or key asks for is posted, so once this returns it has happened or
// was never asked for. False when that took longer than kPatience.
bool DeliverPostedEvents();

// A new window, shown and active, with the focus where the first activation
// puts it.
std::unique_ptr<Fenetre> ShownWindow();

// The control named `name` inside `window` (null when there is none).
template <class Control = QWidget>
Control* Find(const QWidget& window, const QString& name) {
  return window.findChild<Control*>(name);
}

// A left click at the centre of `control` (or at `at`, in its coordinates).
void Click(QWidget* control);
void ClickAt(QWidget* control, QPoint at);
// A key typed into whichever window `window` is, reaching its focus widget.
void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(QWidget* window, const QString& text);

// What an error box showed while it was up.
struct SeenBox {
  bool shown = false;
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttonCount = 0;
  QMessageBox::StandardButtons standardButtons;
  Qt::TextFormat textFormat = Qt::AutoText;
  Qt::WindowModality modality = Qt::NonModal;
  bool closedByEnter = false;
};

// Runs `action`; when a message box comes up during it, records it, runs
// `whileUp` and dismisses the box with Enter, as a user would.
SeenBox WatchBoxDuring(const std::function<void()>& action,
                       const std::function<void(QMessageBox&)>& whileUp = {});

// The colour of `image` at `at`, without alpha.
QRgb PixelAt(const QImage& image, QPoint at);

// Counts the paint events of the widgets it is installed on.
struct PaintCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};
