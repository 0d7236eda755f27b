// The window's error box over a whole run, on whatever display it is given:
// the resident size after the first box and after many more, and the time
// from a click to the box of a very long entry. Each box is dismissed as
// soon as it has been painted, by its OK button, as a user would.
//
//   error-boxes BOXES LENGTH
//
// Prints, one per line: "rss-after-first-kib N", "rss-after-all-kib N",
// "long-entry-box-ms T", "long-entry-box-size WxH", "long-entry-box-closed 0|1".
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "entry_field.h"
#include "fenetre.h"
#include "resident_size.h"
#include "scaling.h"
#include "startup.h"

namespace {

// Presses OK of every box once it has been painted, and notes when that was.
class Dismisser : public QObject {
 public:
  QElapsedTimer clock;
  qint64 paintedAt = -1;
  QSize size;
  bool closed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Paint || paintedAt >= 0) return false;
    paintedAt = clock.elapsed();
    size = box->frameGeometry().size();
    QTimer::singleShot(0, box, [this, box] {
      box->button(QMessageBox::Ok)->click();
      closed = !box->isVisible();
    });
    return false;
  }
};

void OneBox(TVevudOvezodiz1UziraravorIrevadoVivoriza& window, Dismisser& dismisser) {
  dismisser.paintedAt = -1;
  dismisser.clock.start();
  window.Calcul->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: error-boxes BOXES LENGTH\n");
    return 2;
  }
  const int boxes = std::atoi(argv[1]);
  const int length = std::atoi(argv[2]);
  LeaveScalingToTheLayout();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  SpeakQtInFrench(app);
  TVevudOvezodiz1UziraravorIrevadoVivoriza window;
  window.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  Dismisser dismisser;
  app.installEventFilter(&dismisser);
  OneBox(window, dismisser);
  const long first = ResidentKib();
  for (int i = 1; i < boxes; ++i) OneBox(window, dismisser);
  const long all = ResidentKib();

  window.Edit1->setText(QString(length, QLatin1Char('7')) + QLatin1Char('x'));
  OneBox(window, dismisser);
  std::printf("rss-after-first-kib %ld\nrss-after-all-kib %ld\n", first, all);
  std::printf("long-entry-box-ms %lld\n", static_cast<long long>(dismisser.paintedAt));
  std::printf("long-entry-box-size %dx%d\n", dismisser.size.width(), dismisser.size.height());
  std::printf("long-entry-box-closed %d\n", dismisser.closed ? 1 : 0);
  return 0;
}
