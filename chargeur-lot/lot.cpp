/*
 * Each line is tried against the commands in turn: setting a text or the separator changes state
 * and leaves `reponse` alone, while a click works on the state built up so far and appends one
 * JSON object. Since formulaire_ outlives the call, the order of lines matters.
 */
#include "lot.h"

#include "json.h"
#include "separateur.h"

namespace {

// "word" alone, or "word " followed by the argument.
std::optional<std::string_view> argument_de(std::string_view ligne, std::string_view mot) {
  if (ligne == mot) return std::string_view{};
  // The size test must come first so that ligne[mot.size()] exists. "edit12" fails on the space;
  // "edit1  4" gives " 4", its second space kept.
  if (ligne.size() > mot.size() && ligne.substr(0, mot.size()) == mot && ligne[mot.size()] == ' ')
    return ligne.substr(mot.size() + 1);
  return std::nullopt;
}

}  // namespace

bool Lot::Executer(std::string_view ligne, std::string& reponse) {
  pourquoi_ = {};
  if (ligne.empty() || ligne.front() == '#') return true;
  if (ligne == "calcul" || ligne == "calcul_i") {
    repondre(formulaire_.Cliquer(ligne == "calcul" ? Bouton::Calcul : Bouton::Calcul_I), reponse);
    return true;
  }
  if (auto texte = argument_de(ligne, "edit1")) {
    formulaire_.Edit1 = *texte;
    return true;
  }
  if (auto texte = argument_de(ligne, "edit3")) {
    formulaire_.Edit3 = *texte;
    return true;
  }
  if (ligne.starts_with("separateur ")) {
    const std::string_view caractere = ligne.substr(std::string_view("separateur ").size());
    if (const char* refus = RefusDeSeparateur(caractere)) {
      // pourquoi_ only views this text, which must therefore outlive the call.
      pourquoi_ = refus;
      return false;
    }
    SeparateurDecimal = caractere;
    return true;
  }
  return false;
}

void Lot::repondre(const std::optional<std::string>& erreur, std::string& reponse) const {
  reponse += "{\"erreur\":";
  if (erreur) {
    AjouterChaineJson(reponse, *erreur);
  } else {
    reponse += "null";
  }
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    reponse += ",\"";
    reponse += texte.nom;
    reponse += "\":";
    AjouterChaineJson(reponse, formulaire_.*texte.membre);
  }
  reponse += "}\n";
}
