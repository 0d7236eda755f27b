#include "sortie.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Cuts a regular file back to where a text began whose first `ecrit` bytes
// were written: nothing is asked of the file before a write fails.
void reprendre(int fd, std::size_t ecrit) {
  struct stat etat = {};
  if (ecrit == 0 || fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) return;
  const off_t fin = lseek(fd, 0, SEEK_CUR);
  if (fin < static_cast<off_t>(ecrit)) return;
  const off_t debut = fin - static_cast<off_t>(ecrit);
  if (ftruncate(fd, debut) == 0) lseek(fd, debut, SEEK_SET);
}

}  // namespace

int EcrireEntier(int fd, std::string_view texte) {
  std::size_t ecrit = 0;
  while (ecrit < texte.size()) {
    const ssize_t n = write(fd, texte.data() + ecrit, texte.size() - ecrit);
    if (n > 0) {
      ecrit += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int erreur = n < 0 ? errno : ENOSPC;
    reprendre(fd, ecrit);
    return erreur;
  }
  return 0;
}
