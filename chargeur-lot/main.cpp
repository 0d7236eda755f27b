// chargeur-lot: the calculator's two buttons driven from standard input.
//
// It never reports success for work that did not reach its reader, and never
// leaves half a line: each answer is written whole or taken back (sortie.h);
// a write that fails (standard output full, closed or at its size limit), a
// read that fails and a line or an answer that does not fit in memory end
// the run with a message on standard error and exit status 1, the answers
// written before it kept. SIGTERM, SIGINT and SIGHUP end it between two lines
// (signaux.h).
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include "entree.h"
#include "extended.h"
#include "lot.h"
#include "messages.h"
#include "separateur.h"
#include "signaux.h"
#include "sortie.h"
#include "texte_visible.h"

namespace {

constexpr int kSucces = 0;
constexpr int kEchecSysteme = 1;
constexpr int kEchecUsage = 2;

// One line on standard error. Memory may have just run out: when the line
// cannot be put together, its parts are written one by one.
void signaler(std::initializer_list<std::string_view> parties) {
  try {
    std::string ligne = "chargeur-lot : ";
    for (std::string_view partie : parties) ligne += partie;
    ligne += '\n';
    EcrireEntier(STDERR_FILENO, ligne);
  } catch (const std::bad_alloc&) {
    EcrireEntier(STDERR_FILENO, "chargeur-lot : ");
    for (std::string_view partie : parties) EcrireEntier(STDERR_FILENO, partie);
    EcrireEntier(STDERR_FILENO, "\n");
  }
}

// The whole text reaches standard output now, or the reason it did not is
// reported and false returned.
bool ecrire(std::string_view texte) {
  const int erreur = EcrireEntier(STDOUT_FILENO, texte);
  if (erreur == 0) return true;
  signaler({"impossible d'écrire sur la sortie standard (", RaisonSysteme(erreur), ")"});
  return false;
}

// Only "--help", alone, is accepted; otherwise the first argument that is wrong.
int arguments(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    return ecrire(Aide()) ? kSucces : kEchecSysteme;
  if (std::strcmp(argv[1], "--help") == 0) {
    signaler({"argument en trop « ", TexteVisible(argv[2]), " » après --help"});
  } else {
    signaler({"argument inconnu « ", TexteVisible(argv[1]), " » (voir --help)"});
  }
  return kEchecUsage;
}

// Why a line could not be read, or -1 when it was (or the input has ended,
// or a signal came).
int echec_de_lecture(Lecture lecture, const LecteurLignes& entree, long numero) {
  const std::string ligne = std::to_string(numero);
  switch (lecture) {
    case Lecture::Echec:
      signaler({"impossible de lire l'entrée standard, ligne ", ligne, " (",
                RaisonSysteme(entree.Erreur()), ")"});
      return kEchecSysteme;
    case Lecture::Memoire:
      signaler({"impossible de lire l'entrée standard, ligne ", ligne, " (mémoire épuisée après ",
                std::to_string(entree.LuDeLaLigne()), " octets de la ligne)"});
      return kEchecSysteme;
    default:
      return -1;
  }
}

// "ligne 3 incorrecte : «separateur 5» (un chiffre ne peut pas être le séparateur décimal)"
int refuser(const Lot& lot, std::string_view ligne, long numero) {
  std::string pourquoi;
  if (!lot.Pourquoi().empty())
    pourquoi.append(" (").append(lot.Pourquoi()).append(" ne peut pas être le séparateur décimal)");
  signaler({"ligne ", std::to_string(numero), " incorrecte : ", CitationDeLigne(ligne), pourquoi});
  return kEchecUsage;
}

int executer_entree() {
  Lot lot;
  LecteurLignes entree(STDIN_FILENO);
  std::string_view ligne;
  std::string reponse;
  for (long numero = 1; SignalRecu() == 0; ++numero) {
    const Lecture lecture = entree.Lire(ligne);
    if (lecture != Lecture::Ligne) {
      if (const int echec = echec_de_lecture(lecture, entree, numero); echec >= 0) return echec;
      break;
    }
    reponse.clear();
    try {
      if (!lot.Executer(ligne, reponse)) return refuser(lot, ligne, numero);
    } catch (const std::bad_alloc&) {
      std::string().swap(reponse);
      signaler({"mémoire épuisée en répondant à la ligne ", std::to_string(numero),
                " : la réponse n'est pas écrite"});
      return kEchecSysteme;
    }
    if (!reponse.empty() && !ecrire(reponse)) return kEchecSysteme;
  }
  if (SignalRecu() != 0) TerminerParSignal();
  return kSucces;
}

}  // namespace

int main(int argc, char** argv) {
  InstallerSignaux();
  if (argc > 1) return arguments(argc, argv);
  ext::reset_unit();
  LireSeparateurDecimal();
  try {
    return executer_entree();
  } catch (const std::bad_alloc&) {
    // Even a message's few bytes were too many above.
    EcrireEntier(STDERR_FILENO, "chargeur-lot : mémoire épuisée\n");
    return kEchecSysteme;
  }
}
