// Fontconfig's initialisation (reading its configuration and the font cache,
// 5 to 8 ms) started on a helper thread, so that it runs while the program
// loads its libraries and makes the application object, and joined before
// anything draws. Fontconfig reads the environment on that thread: every
// setenv the program makes comes before it starts (a setenv that grows the
// environment moves it, and a getenv walking it meanwhile crashes).
//
//   ChoosePlatform();              // and every other setenv
//   FontWarmUp warmUp;
//   QApplication app(argc, argv);
//   warmUp.join();                 // the window is built after this
//
// The thread does nothing else and has ended before the window exists: the
// window, the loop and everything they call still run on the one thread.
#pragma once

#include <thread>

class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Waits for the initialisation to end; later calls return at once.
  void join();

 private:
  std::thread thread_;
};
