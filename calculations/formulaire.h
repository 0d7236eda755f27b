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
// kTextesFormulaire names the eleven texts once, in the order chargeur-lot
// answers them, for every place that shows, compares or copies them all, so
// that renaming a panel is one edit here:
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
  std::string Edit1 = "Nb ?";
  std::string Edit3 = "Pour_1_Accus";
  std::string Umax = "Umax";
  std::string Umin = "Umin";
  std::string Rmin = "Rmin";
  std::string Rmax = "Rmax";
  std::string Temps_Heure = "Temps_Heure";
  std::string P_Rc = "P_Rc";
  std::string Ic = "Ic";
  std::string Rc = "Rc";
  std::string TypePNP = "TypePNP";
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
};

// The two entries, then the nine panels: the four of Calcul, the five of Calcul_I.
inline constexpr std::array<TexteFormulaire, 11> kTextesFormulaire{{
    {"Edit1", &Formulaire::Edit1, GenreTexte::Entree},
    {"Edit3", &Formulaire::Edit3, GenreTexte::Entree},
    {"Umax", &Formulaire::Umax, GenreTexte::Panneau},
    {"Umin", &Formulaire::Umin, GenreTexte::Panneau},
    {"Rmin", &Formulaire::Rmin, GenreTexte::Panneau},
    {"Rmax", &Formulaire::Rmax, GenreTexte::Panneau},
    {"Temps_Heure", &Formulaire::Temps_Heure, GenreTexte::Panneau},
    {"P_Rc", &Formulaire::P_Rc, GenreTexte::Panneau},
    {"Ic", &Formulaire::Ic, GenreTexte::Panneau},
    {"Rc", &Formulaire::Rc, GenreTexte::Panneau},
    {"TypePNP", &Formulaire::TypePNP, GenreTexte::Panneau},
}};
