// Start-up, in this order: the floating-point unit's working state, the
// decimal separator from the user's locale (before anything else can read
// it), the platform (X11 whenever an X display answers, unless the user
// chose one: platform_start.h), a session bus that answers within a second
// or none (bus_probe.h), then the application object (a platform that
// cannot start ends the program with status 1 and a French line on standard
// error), its title and icon, the window and the loop (RunProgram).
// Fontconfig warms up on a helper thread while the application object is
// made, joined once it exists (font_warm_up.h); the thread starts only when
// the environment is as it will stay, since fontconfig reads it there and
// setenv may move it under a reader.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bus_probe.h"
#include "caret_rest.h"
#include "extended.h"
#include "fenetre.h"
#include "font_warm_up.h"
#include "platform_start.h"
#include "scaling.h"
#include "separateur.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  ext::reset_unit();
  LireSeparateurDecimal();
  LeaveScalingToTheLayout();
  ChoosePlatform();
  // The program reads no command line: Qt sees only the program's name.
  static int qtArgc = argc > 0 ? 1 : 0;
  const char* const name = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
  const char* const program = name != nullptr ? name + 1 : argc > 0 ? argv[0] : "chargeur-accus";
  const std::string busNote = KeepStartupFromWaitingOnTheBus(program);
  FontWarmUp fonts;
  GuardPlatformStart(program);
  QApplication app(qtArgc, argv);
  EndPlatformGuard();
  std::fputs(busNote.c_str(), stderr);
  fonts.join();
  new CaretRest(app, std::chrono::seconds(10));
  return RunProgram(app,
                    [] { return std::make_unique<TVevudOvezodiz1UziraravorIrevadoVivoriza>(); });
}
