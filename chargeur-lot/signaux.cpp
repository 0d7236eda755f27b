#include "signaux.h"

#include <poll.h>
#include <signal.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr std::array<int, 3> kArrets{SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t recu = 0;
// The signals handled: those the program was not started with ignored.
sigset_t arrets;

void noter(int signal) {
  recu = signal;
}

bool ignore_au_depart(int signal) {
  struct sigaction actuelle = {};
  sigaction(signal, nullptr, &actuelle);
  return actuelle.sa_handler == SIG_IGN;
}

}  // namespace

void InstallerSignaux() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  sigemptyset(&arrets);
  for (int s : kArrets) {
    if (ignore_au_depart(s)) continue;
    sigaddset(&arrets, s);
    // SA_RESTART: a read or a write under way goes on; the line is finished.
    struct sigaction action = {};
    action.sa_handler = noter;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

bool AttendreEntree(int fd) {
  // Blocked between the look at `recu` and the wait, which opens them again
  // for its own time only: a signal that comes in between ends the wait
  // instead of being noted too late.
  sigset_t ouverts;
  sigprocmask(SIG_BLOCK, &arrets, &ouverts);
  pollfd attente{fd, POLLIN, 0};
  // An error of poll itself is left to the read, which reports it.
  while (recu == 0 && ppoll(&attente, 1, nullptr, &ouverts) < 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &ouverts, nullptr);
  return recu == 0;
}

int SignalRecu() {
  return recu;
}

void TerminerParSignal() {
  const int s = recu;
  signal(s, SIG_DFL);
  raise(s);
  // Only reached if the signal could not end the process.
  std::_Exit(128 + s);
}
