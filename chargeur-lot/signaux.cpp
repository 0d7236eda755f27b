#include "signaux.h"

#include <poll.h>
#include <signal.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr std::array<int, 3> kArrets{SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t recu = 0;
// The three signals handled, and the mask the program started with, in which
// they are open: waiting for input takes it for the time of the wait.
sigset_t arrets;
sigset_t pendant_attente;

void noter(int signal) {
  recu = signal;
}

// A wait that ends because input is ready leaves a signal that came
// meanwhile pending: it is taken here, so that input that is always ready
// (a file) cannot keep it waiting.
void prendre_signal_en_attente() {
  sigset_t en_attente;
  if (sigpending(&en_attente) != 0) return;
  for (int s : kArrets) {
    if (sigismember(&arrets, s) && sigismember(&en_attente, s)) {
      int pris = 0;
      if (sigwait(&arrets, &pris) == 0) recu = pris;
      return;
    }
  }
}

bool ignore_au_depart(int signal) {
  struct sigaction actuelle {};
  sigaction(signal, nullptr, &actuelle);
  return actuelle.sa_handler == SIG_IGN;
}

}  // namespace

void BloquerSignaux() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  sigemptyset(&arrets);
  for (int s : kArrets) {
    if (ignore_au_depart(s)) continue;
    sigaddset(&arrets, s);
    // No SA_RESTART: the wait for input returns at once with EINTR.
    struct sigaction action {};
    action.sa_handler = noter;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
  sigprocmask(SIG_BLOCK, &arrets, &pendant_attente);
  for (int s : kArrets) sigdelset(&pendant_attente, s);
}

bool AttendreEntree(int fd) {
  pollfd attente{fd, POLLIN, 0};
  while (recu == 0) {
    if (ppoll(&attente, 1, nullptr, &pendant_attente) >= 0) {
      prendre_signal_en_attente();
      break;
    }
    // An error of poll itself is left to the read, which reports it.
    if (errno != EINTR) break;
  }
  return recu == 0;
}

int SignalRecu() {
  if (recu == 0) prendre_signal_en_attente();
  return recu;
}

void TerminerParSignal() {
  const int s = recu;
  signal(s, SIG_DFL);
  sigset_t seul;
  sigemptyset(&seul);
  sigaddset(&seul, s);
  raise(s);
  sigprocmask(SIG_UNBLOCK, &seul, nullptr);
  // Only reached if the signal could not end the process.
  std::_Exit(128 + s);
}
