// Long pastes into Edit1 over a whole run: the resident size after the first
// and after every paste, each replacing the whole text with LENGTH
// characters from the clipboard, as a user would (Ctrl+A, Ctrl+V), then a
// click on Calcul with its error box dismissed.
//
//   long-pastes PASTES LENGTH
//
// Prints, one per line: "rss-after-first-kib N", "rss-after-all-kib N".
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "entry_field.h"
#include "fenetre.h"

namespace {

long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Presses OK of every box as soon as it shows.
class Dismisser : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box != nullptr && event->type() == QEvent::Show)
      QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
    return false;
  }
};

void PasteAndClick(TVevudOvezodiz1UziraravorIrevadoVivoriza& window) {
  window.Edit1->setFocus();
  window.Edit1->selectAll();
  window.Edit1->paste();
  window.Calcul->click();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: long-pastes PASTES LENGTH\n");
    return 2;
  }
  const int pastes = std::atoi(argv[1]);
  const int length = std::atoi(argv[2]);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  TVevudOvezodiz1UziraravorIrevadoVivoriza window;
  window.show();
  Dismisser dismisser;
  app.installEventFilter(&dismisser);
  QApplication::clipboard()->setText(QString(length, QLatin1Char('7')));
  PasteAndClick(window);
  std::printf("rss-after-first-kib %ld\n", ResidentKib());
  for (int i = 1; i < pastes; ++i) PasteAndClick(window);
  std::printf("rss-after-all-kib %ld\n", ResidentKib());
  return 0;
}
