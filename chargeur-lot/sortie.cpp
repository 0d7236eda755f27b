#include "sortie.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Where the text begins in a regular file, -1 for anything else.
off_t debut_dans_un_fichier(int fd) {
  struct stat etat {};
  if (fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) return -1;
  return lseek(fd, 0, SEEK_CUR);
}

}  // namespace

int EcrireEntier(int fd, std::string_view texte) {
  const off_t debut = debut_dans_un_fichier(fd);
  std::size_t ecrit = 0;
  while (ecrit < texte.size()) {
    const ssize_t n = write(fd, texte.data() + ecrit, texte.size() - ecrit);
    if (n > 0) {
      ecrit += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int erreur = n < 0 ? errno : ENOSPC;
    if (ecrit > 0 && debut >= 0 && ftruncate(fd, debut) == 0) lseek(fd, debut, SEEK_SET);
    return erreur;
  }
  return 0;
}
