// A top-level window's caption as the window system shows it, when it is
// empty. Qt never leaves a title bar empty: an empty title becomes the
// application's name, and that the executable's name. On X11 the window's
// name properties are then written empty once Qt has made the window; on
// other platforms nothing is done.
//
//   QMessageBox box(...);  box.setWindowTitle("");
//   ShowCaptionAsSet(box);  // X11: WM_NAME and _NET_WM_NAME ""
#pragma once

class QWidget;

// Makes `window`'s native window (winId) and, when its title is empty,
// writes that empty title over the one Qt gave the window system.
void ShowCaptionAsSet(QWidget& window);
