// Start-up, in this order: the floating-point unit's working state, the
// decimal separator from the user's locale (before anything else can read
// it), then the application object, its title and icon, the window and the
// loop (RunProgram).
#include <QApplication>
#include <memory>

#include "caret_rest.h"
#include "extended.h"
#include "fenetre.h"
#include "scaling.h"
#include "separateur.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  ext::reset_unit();
  LireSeparateurDecimal();
  LeaveScalingToTheLayout();
  // The program reads no command line: Qt sees only the program's name.
  static int qtArgc = argc > 0 ? 1 : 0;
  QApplication app(qtArgc, argv);
  new CaretRest(app, std::chrono::seconds(10));
  return RunProgram(app,
                    [] { return std::make_unique<TVevudOvezodiz1UziraravorIrevadoVivoriza>(); });
}
