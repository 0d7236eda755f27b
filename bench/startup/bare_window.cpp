// A bare Qt Widgets window: one label, at the program's place and size. The
// start-up benchmark (bench/startup.sh) times the program against it.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Une fenêtre nue"));
  label.setWindowTitle(QStringLiteral("bare-window"));
  label.resize(442, 480);
  label.move(971, 163);
  label.show();
  return QApplication::exec();
}
