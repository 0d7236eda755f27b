// chargeur-lot: the calculator's two buttons driven from standard input.
//
// It never reports success for work that did not reach its reader: a write
// that fails (standard output full or closed) or a read that fails ends the
// run with a message on standard error and exit status 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "extended.h"
#include "lot.h"
#include "messages.h"
#include "separateur.h"

namespace {

constexpr int kSucces = 0;
constexpr int kEchecSysteme = 1;
constexpr int kEchecUsage = 2;

void signaler(const std::string& message) {
  std::fputs(("chargeur-lot : " + message + "\n").c_str(), stderr);
}

// The whole text reaches standard output now, or the reason it did not is
// reported and false returned.
bool ecrire(std::string_view texte) {
  if (std::fwrite(texte.data(), 1, texte.size(), stdout) == texte.size() &&
      std::fflush(stdout) == 0)
    return true;
  const int erreur = errno;
  signaler("impossible d'écrire sur la sortie standard (" + RaisonSysteme(erreur) + ")");
  return false;
}

// Only "--help", alone, is accepted; otherwise the first argument that is wrong.
int arguments(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    return ecrire(Aide()) ? kSucces : kEchecSysteme;
  if (std::strcmp(argv[1], "--help") == 0) {
    signaler(std::string("argument en trop « ") + argv[2] + " » après --help");
  } else {
    signaler(std::string("argument inconnu « ") + argv[1] + " » (voir --help)");
  }
  return kEchecUsage;
}

// Standard input, one line at a time, without its LF.
class Entree {
 public:
  ~Entree() { std::free(tampon_); }
  // False at the end of the input or when it cannot be read (then
  // ferror(stdin) is set).
  bool lire(std::string_view& ligne) {
    const ssize_t lu = ::getline(&tampon_, &taille_, stdin);
    if (lu < 0) return false;
    ligne = std::string_view(tampon_, static_cast<std::size_t>(lu));
    if (ligne.ends_with('\n')) ligne.remove_suffix(1);
    return true;
  }

 private:
  char* tampon_ = nullptr;
  std::size_t taille_ = 0;
};

int executer_entree() {
  Lot lot;
  Entree entree;
  std::string_view ligne;
  std::string reponse;
  long numero = 1;
  for (; entree.lire(ligne); ++numero) {
    reponse.clear();
    if (!lot.Executer(ligne, reponse)) {
      signaler("ligne " + std::to_string(numero) + " incorrecte : " + CitationDeLigne(ligne));
      return kEchecUsage;
    }
    if (!reponse.empty() && !ecrire(reponse)) return kEchecSysteme;
  }
  if (std::ferror(stdin)) {
    const int erreur = errno;
    signaler("impossible de lire l'entrée standard, ligne " + std::to_string(numero) + " (" +
             RaisonSysteme(erreur) + ")");
    return kEchecSysteme;
  }
  return kSucces;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return arguments(argc, argv);
  ext::reset_unit();
  LireSeparateurDecimal();
  return executer_entree();
}
