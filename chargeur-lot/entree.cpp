#include "entree.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "signaux.h"

namespace {

constexpr std::size_t kBloc = 64 * 1024;

}  // namespace

Lecture LecteurLignes::Lire(std::string_view& ligne) {
  for (;;) {
    const std::size_t lf = tampon_.find('\n', cherche_);
    if (lf != std::string::npos) {
      ligne = std::string_view(tampon_).substr(debut_, lf - debut_);
      debut_ = cherche_ = lf + 1;
      return Lecture::Ligne;
    }
    cherche_ = tampon_.size();
    if (fin_) {
      if (debut_ == tampon_.size()) return Lecture::Fin;
      ligne = std::string_view(tampon_).substr(debut_);
      debut_ = cherche_ = tampon_.size();
      return Lecture::Ligne;
    }
    if (const Lecture lecture = remplir(); lecture != Lecture::Ligne) return lecture;
  }
}

// Reads once more after what is left of the buffer. Lecture::Ligne: the
// buffer may hold a line now (or the input has ended); anything else is why
// it cannot.
Lecture LecteurLignes::remplir() {
  // The lines given already are dropped first, so that the buffer holds at
  // most one line and a block.
  tampon_.erase(0, debut_);
  cherche_ -= debut_;
  debut_ = 0;
  if (!AttendreEntree(fd_)) return Lecture::Interrompue;
  const std::size_t avant = tampon_.size();
  try {
    tampon_.resize(avant + kBloc);
  } catch (const std::bad_alloc&) {
    return Lecture::Memoire;
  }
  ssize_t n;
  do {
    n = read(fd_, tampon_.data() + avant, kBloc);
  } while (n < 0 && errno == EINTR);
  tampon_.resize(avant + static_cast<std::size_t>(n > 0 ? n : 0));
  if (n < 0) {
    erreur_ = errno;
    return Lecture::Echec;
  }
  fin_ = n == 0;
  return Lecture::Ligne;
}
