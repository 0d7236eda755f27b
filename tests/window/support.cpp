#include "support.h"

#include <QTimer>
#include <QWindow>
#include <limits>

std::unique_ptr<Fenetre> ShownWindow() {
  auto window = std::make_unique<Fenetre>();
  window->show();
  if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not activate");
  return window;
}

void Click(QWidget* control) {
  ClickAt(control, control->rect().center());
}

void ClickAt(QWidget* control, QPoint at) {
  QWidget* top = control->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(top, at));
}

void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

void Type(QWidget* window, const QString& text) {
  for (const QChar character : text) {
    const Qt::Key key = character.isLetterOrNumber() && character.unicode() < 0x80
                            ? static_cast<Qt::Key>(character.toUpper().unicode())
                            : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, window->window()->windowHandle(), key, QString(character),
                        Qt::NoModifier);
  }
}

namespace {

// Notes the arrival of the event posted to it.
struct Marker : QObject {
  bool arrived = false;
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    arrived = true;
    return true;
  }
};

}  // namespace

bool DeliverPostedEvents() {
  // Qt delivers posted events by priority, then in the order posted; the
  // marker has the lowest priority there is, so it comes after every event
  // already waiting, the repaints (posted at Qt::LowEventPriority) included,
  // and after any a delivery posts while it waits.
  Marker marker;
  QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), std::numeric_limits<int>::min());
  return QTest::qWaitFor([&] { return marker.arrived; }, kPatience);
}

namespace {

SeenBox Record(const QMessageBox& box) {
  SeenBox seen;
  seen.shown = true;
  seen.text = box.text();
  seen.caption = box.windowTitle();
  seen.icon = box.icon();
  seen.buttonCount = static_cast<int>(box.buttons().size());
  seen.standardButtons = box.standardButtons();
  seen.textFormat = box.textFormat();
  seen.modality = box.windowModality();
  return seen;
}

}  // namespace

SeenBox WatchBoxDuring(const std::function<void()>& action,
                       const std::function<void(QMessageBox&)>& whileUp) {
  SeenBox seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    seen = Record(*box);
    if (whileUp) whileUp(*box);
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    seen.closedByEnter = !box->isVisible();
    // Should Enter not reach it, the test must still end.
    if (box->isVisible()) box->done(QMessageBox::Ok);
  });
  poll.start();
  action();
  poll.stop();
  return seen;
}

QRgb PixelAt(const QImage& image, QPoint at) {
  return image.pixel(at) | 0xFF000000u;
}
