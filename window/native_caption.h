// A top-level window's caption as the window system shows it, when it is
// empty. Qt never leaves a title bar empty: an empty title becomes the
// application's name, and that the executable's name. On X11 the window's
// name properties are then written empty each time the window is shown,
// after Qt has made its native window and before it is mapped; on other
// platforms nothing is done.
//
//   QMessageBox box(...);  box.setWindowTitle("");
//   ShowCaptionAsSet(box);  box.exec();  // X11: WM_NAME and _NET_WM_NAME ""
//
// The native window is never asked for through QWidget::winId(): that marks
// the widget native, and Qt then makes every sibling of a native widget
// native too, so that a box owned by the main window would give the main
// window's own children native windows.
#pragma once

class QWidget;

// From now on, each time `window` is shown with an empty title, its native
// window's name properties are written empty. Calling it again for the same
// window changes nothing.
void ShowCaptionAsSet(QWidget& window);
