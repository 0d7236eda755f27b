/*
 * Builds the French texts that main.cpp prints: the help goes to standard output, the quoted line
 * and the system reason become parts of one-line messages on standard error. The functions keep no
 * state and return new strings, so they can be called in any order. Quoting bounds how much of a
 * line is shown, then makes its bytes visible.
 */
#include "messages.h"

#include <cerrno>

#include "formulaire.h"
#include "texte_visible.h"

namespace {

// Stops where the list of text names belongs; Aide() puts that list between this part and
// kAideSuite.
const char kAideCommandes[] =
    "Usage : chargeur-lot [--help]\n"
    "\n"
    "Lit des commandes sur l'entrée standard, une par ligne (terminée par LF ;\n"
    "un CR avant le LF fait partie de la ligne), et calcule comme les deux\n"
    "boutons « Calculer » de la fenêtre.\n"
    "\n"
    "  separateur C   le séparateur décimal devient le caractère C (un seul,\n"
    "                 en UTF-8) ; sont refusés les chiffres, les signes + et -,\n"
    "                 les lettres d'exposant E et e, l'espace et les caractères\n"
    "                 de contrôle\n"
    "  edit1 TEXTE    le texte de Edit1 (nombre d'accus) devient TEXTE, soit\n"
    "                 tous les octets après la première espace ; « edit1 »\n"
    "                 seul donne le texte vide\n"
    "  edit3 TEXTE    de même pour Edit3 (capacité d'un accu)\n"
    "  calcul         clic sur le premier bouton (tensions, R LED)\n"
    "  calcul_i       clic sur le second bouton (courant, Rc, temps, transistor)\n"
    "\n"
    "Les lignes vides et celles qui commencent par « # » sont ignorées.\n"
    "Chaque clic écrit une ligne JSON : \"erreur\" (null, ou le texte de la\n"
    "boîte d'erreur), puis les textes après le clic, dans cet ordre :\n";

const char kAideSuite[] =
    "Les octets qui ne sont pas de l'UTF-8 valide s'écrivent \\u00XX.\n"
    "\n"
    "Au départ : Edit1 « Nb ? », Edit3 « Pour_1_Accus », chaque panneau porte\n"
    "son nom, aucun nombre d'accus retenu, séparateur décimal de la locale.\n"
    "\n"
    "La sortie ne contient jamais que des lignes entières. Chaque échec a son\n"
    "message sur la sortie d'erreur, qui cite les caractères de contrôle et\n"
    "les octets hors UTF-8 sous la forme \\xHH (\\t, \\r, \\n, \\\\).\n"
    "\n"
    "Code de sortie :\n"
    "  0    fin de l'entrée\n"
    "  1    une lecture ou une écriture échoue : entrée illisible, ligne trop\n"
    "       longue pour la mémoire, sortie standard pleine, fermée ou limitée\n"
    "       en taille (ulimit -f) ; les réponses déjà écrites restent\n"
    "  2    ligne incorrecte (avec son numéro ; la suite n'est pas lue) ou\n"
    "       argument incorrect\n"
    "  129, 130, 143\n"
    "       arrêt par SIGHUP, SIGINT ou SIGTERM : la ligne en cours est\n"
    "       calculée et écrite en entier, la suite n'est pas lue\n";

// Longer lines are quoted by their start only: a message of a few lines,
// whatever was fed in.
constexpr std::size_t kCitationMax = 80;

}  // namespace

std::string Aide() {
  std::string aide = kAideCommandes;
  aide += " ";
  // The same table drives Lot::repondre, so a text added or moved there changes the help and the
  // JSON answers together.
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    aide += " ";
    aide += texte.nom;
  }
  aide += "\n";
  aide += kAideSuite;
  return aide;
}

std::string CitationDeLigne(std::string_view ligne) {
  std::string citation;
  std::size_t fin = ligne.size();
  if (fin > kCitationMax) {
    // Advances by whole units, so the cut never splits a character: after 79 ASCII bytes a
    // two-byte character would make 81, and fin stays at 79. LongueurUnite must return at least 1
    // here, or the loop would not end.
    fin = 0;
    while (fin + LongueurUnite(ligne, fin) <= kCitationMax) fin += LongueurUnite(ligne, fin);
    citation.append("(").append(std::to_string(ligne.size())).append(" octets) ");
  }
  // The limit counts raw bytes, before escaping: 80 ESC bytes are quoted as 320 characters, "\x1b"
  // each.
  citation.append("«").append(TexteVisible(ligne.substr(0, fin))).append("»");
  // True only after a cut; the mark stays outside the quotes so it can't pass for part of the
  // line.
  if (fin < ligne.size()) citation.append("…");
  return citation;
}

std::string RaisonSysteme(int erreur) {
  switch (erreur) {
    // EcrireEntier also returns this value when write accepts 0 bytes, a case without an errno of
    // its own.
    case ENOSPC:
      return "plus de place sur le périphérique";
    case EBADF:
      return "flux fermé";
    case EPIPE:
      return "tube fermé par le lecteur";
    case EIO:
      return "erreur d'entrée-sortie";
    case EISDIR:
      return "c'est un répertoire";
    case EFBIG:
      return "fichier trop grand";
    case EDQUOT:
      return "quota de disque dépassé";
    case ENOMEM:
      return "mémoire épuisée";
    default:
      // The number is kept so that an unlisted error can still be identified.
      return "erreur système " + std::to_string(erreur);
  }
}
