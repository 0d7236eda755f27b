// The form without a window: the texts of the two entries and the nine result
// panels, the remembered cell count, and the two click roads.
//
// The Qt window and the batch driver chargeur-lot both drive this one model:
// they copy the entry texts in, call Cliquer(), and show what it left.
//
//   Formulaire f;                 // Edit1 "Nb ?", Edit3 "Pour_1_Accus", panels named
//   f.Edit1 = "4";
//   f.Cliquer(Bouton::Calcul);    // -> nullopt; Umax "9,8", Umin "8,6", Rmin "550", Rmax "650"
//   f.Cliquer(Bouton::Calcul_I);  // -> "'' n'est pas une valeur en virgule flottante correcte."
//
// Texts are byte strings; entries may hold any bytes. Numbers are read and
// written with the current SeparateurDecimal.
//
// kTextesFormulaire names the eleven texts once, with the text each starts
// with, in the order chargeur-lot answers them, for every place that shows,
// compares or copies them all (the window's controls among them), so that
// renaming a panel is one edit here:
//   for (const TexteFormulaire& t : kTextesFormulaire)
//     use(t.nom, f.*t.membre);  // ("Edit1", "Nb ?"), ("Edit3", "Pour_1_Accus"),
//                               // ("Umax", "Umax"), ..., ("TypePNP", "TypePNP")
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class Bouton { Calcul, Calcul_I };

struct Formulaire {
  // Each text starts as its row of kTextesFormulaire says.
  Formulaire();

  std::string Edit1;
  std::string Edit3;
  std::string Umax;
  std::string Umin;
  std::string Rmin;
  std::string Rmax;
  std::string Temps_Heure;
  std::string P_Rc;
  std::string Ic;
  std::string Rc;
  std::string TypePNP;
  double NbAccus = 0;

  // Empties Edit3, then computes the four voltage panels from Edit1.
  // Throws the error that ends the road; no panel is written before the last
  // step that can fail has passed.
  void CalculClick();
  // Computes the five current panels from Edit3; throws as CalculClick does.
  void Calcul_IClick();

  // One click at the edge of the road: runs the handler of the button and
  // returns the text of the error box, or nothing when it succeeded.
  std::optional<std::string> Cliquer(Bouton bouton);
};

// An entry the user types into, or a result panel the clicks write.
enum class GenreTexte { Entree, Panneau };

// One of the form's texts, as a member to apply to a Formulaire: f.*membre.
// Named so that no declaration spells the pointer-to-member declarator, whose
// spacing clang-format 14 and 19 disagree on.
using MembreTexte = std::string Formulaire::*;

struct TexteFormulaire {
  std::string_view nom;  // the control's name, in the window and in chargeur-lot's answers
  MembreTexte membre;
  GenreTexte genre;
  std::string_view initial;  // the text before any click: a panel shows its own name
};

// The two entries, then the nine panels: the four of Calcul, the five of Calcul_I.
inline constexpr auto kTextesFormulaire = std::to_array<TexteFormulaire>({
    {"Edit1", &Formulaire::Edit1, GenreTexte::Entree, "Nb ?"},
    {"Edit3", &Formulaire::Edit3, GenreTexte::Entree, "Pour_1_Accus"},
    {"Umax", &Formulaire::Umax, GenreTexte::Panneau, "Umax"},
    {"Umin", &Formulaire::Umin, GenreTexte::Panneau, "Umin"},
    {"Rmin", &Formulaire::Rmin, GenreTexte::Panneau, "Rmin"},
    {"Rmax", &Formulaire::Rmax, GenreTexte::Panneau, "Rmax"},
    {"Temps_Heure", &Formulaire::Temps_Heure, GenreTexte::Panneau, "Temps_Heure"},
    {"P_Rc", &Formulaire::P_Rc, GenreTexte::Panneau, "P_Rc"},
    {"Ic", &Formulaire::Ic, GenreTexte::Panneau, "Ic"},
    {"Rc", &Formulaire::Rc, GenreTexte::Panneau, "Rc"},
    {"TypePNP", &Formulaire::TypePNP, GenreTexte::Panneau, "TypePNP"},
});
