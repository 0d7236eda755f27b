// chargeur-lot: the calculator's two buttons driven from standard input.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "extended.h"
#include "lot.h"
#include "separateur.h"

namespace {

// Drives the calculator from standard input: main hands each line to a single Lot, which fills an
// answer string that goes to standard output when it is not empty. The same Lot serves the whole
// input, so texts set by one command are still there for a later click. The first line it refuses
// ends the run with code 2.
const char kAide[] =
    "Usage : chargeur-lot [--help]\n"
    "\n"
    "Lit des commandes sur l'entrée standard, une par ligne (terminée par LF ;\n"
    "un CR avant le LF fait partie de la ligne), et calcule comme les deux\n"
    "boutons « Calculer » de la fenêtre.\n"
    "\n"
    "  separateur C   le séparateur décimal devient l'octet C (un seul octet)\n"
    "  edit1 TEXTE    le texte de Edit1 (nombre d'accus) devient TEXTE, soit\n"
    "                 tous les octets après la première espace ; « edit1 »\n"
    "                 seul donne le texte vide\n"
    "  edit3 TEXTE    de même pour Edit3 (capacité d'un accu)\n"
    "  calcul         clic sur le premier bouton (tensions, R LED)\n"
    "  calcul_i       clic sur le second bouton (courant, Rc, temps, transistor)\n"
    "\n"
    "Les lignes vides et celles qui commencent par « # » sont ignorées.\n"
    "Chaque clic écrit une ligne JSON : \"erreur\" (null, ou le texte de la\n"
    "boîte d'erreur), puis les textes de Edit1, Edit3, Umax, Umin, Rmin, Rmax,\n"
    "Temps_Heure, P_Rc, Ic, Rc et TypePNP après le clic. Les octets qui ne sont\n"
    "pas de l'UTF-8 valide s'écrivent \\u00XX.\n"
    "\n"
    "Au départ : Edit1 « Nb ? », Edit3 « Pour_1_Accus », chaque panneau porte\n"
    "son nom, aucun nombre d'accus retenu, séparateur décimal de la locale.\n"
    "\n"
    "Code de sortie : 0 à la fin de l'entrée ; 2 pour une ligne incorrecte\n"
    "(message sur la sortie d'erreur avec son numéro, la suite n'est pas lue)\n"
    "ou un argument inconnu.\n";

}  // namespace

int main(int argc, char** argv) {
  // Help is given only when it is the sole argument: "--help x" falls through to the next test and
  // is reported as an unknown argument.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kAide, stdout);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "chargeur-lot : argument inconnu « %s » (voir --help)\n", argv[1]);
    return 2;
  }
  ext::reset_unit();
  LireSeparateurDecimal();
  // Unties iostream from stdio's buffers, so no stream may be used through both: input comes
  // through std::cin alone, answers leave through stdout alone.
  std::ios::sync_with_stdio(false);

  Lot lot;
  std::string ligne, reponse;
  // Blank lines count too, so the number in an error message matches the input's own.
  for (long numero = 1; std::getline(std::cin, ligne); ++numero) {
    reponse.clear();
    if (!lot.Executer(ligne, reponse)) {
      std::cerr << "chargeur-lot : ligne " << numero << " incorrecte : «" << ligne << "»\n";
      return 2;
    }
    if (!reponse.empty()) {
      std::fwrite(reponse.data(), 1, reponse.size(), stdout);
      // A program at the other end of a pipe gets each answer before it sends its next command.
      std::fflush(stdout);
    }
  }
  return 0;
}
