/*
 * Attaches to a window a child object that filters its events and, at each show, overwrites the
 * native name properties with zero-length values through Qt's own X connection. ShowCaptionAsSet
 * creates the filter, which hands the window to WriteEmptyCaption; that does nothing unless the
 * title is empty, the platform is xcb and a native handle exists.
 */
#include "native_caption.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kKeeperName[] = "EmptyCaptionKeeper";

// Waits for the server's reply, creating the atom if the server lacks it; a failed request gives
// XCB_ATOM_NONE. The reply is ours to free, and freeing null is harmless.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply != nullptr) atom = reply->atom;
  std::free(reply);
  return atom;
}

void WriteEmptyCaption(const QWidget& window) {
  if (!window.windowTitle().isEmpty()) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // Shown: Qt has made the native window, and the window system does not
  // see it yet.
  const QWindow* handle = window.windowHandle();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (handle == nullptr || connection == nullptr) return;
  const auto native = static_cast<xcb_window_t>(handle->winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, 0, "");
  const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, netName, utf8, 8, 0, "");
  }
  xcb_flush(connection);
}

// Qt sends the show event after it has made the native window and before it
// maps it.
class EmptyCaptionKeeper : public QObject {
 public:
  explicit EmptyCaptionKeeper(QWidget& window) : QObject(&window) {
    setObjectName(QLatin1String(kKeeperName));
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The cast holds because the constructor installs the filter on a QWidget only.
    if (event->type() == QEvent::Show) WriteEmptyCaption(*static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void ShowCaptionAsSet(QWidget& window) {
  // The keeper's object name marks a window already served. The search stops at direct children,
  // so that the keeper of a dialog owned by this window does not count as the window's own.
  if (window.findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly)) return;
  new EmptyCaptionKeeper(window);
}
