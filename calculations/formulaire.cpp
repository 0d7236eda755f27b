#include "formulaire.h"

#include <string_view>

#include "charge.h"
#include "erreurs.h"
#include "lire_nombre.h"
#include "texte_nombre.h"

namespace {

// A panel whose text already equals the new text is left untouched; any
// other takes it in the capacity it has.
void ecrire(std::string& panneau, std::string_view texte) {
  if (panneau != texte) panneau = texte;
}

}  // namespace

Formulaire::Formulaire() {
  for (const TexteFormulaire& texte : kTextesFormulaire) this->*texte.membre = texte.initial;
}

void Formulaire::CalculClick() {
  Edit3.clear();
  const ResultatTension r = CalculTension(LireNombre(Edit1), NbAccus);
  // Every step that can fail is behind us: the four panels change together.
  ecrire(Umax, TexteGeneral(ext::from_double(r.Umax)));
  ecrire(Umin, TexteGeneral(ext::from_double(r.Umin)));
  ecrire(Rmin, TexteFixe(ext::from_double(r.Rmin), 4, 0));
  ecrire(Rmax, TexteFixe(ext::from_double(r.Rmax), 4, 0));
}

void Formulaire::Calcul_IClick() {
  const ResultatCourant r = CalculCourant(LireNombre(Edit3), NbAccus);
  ecrire(Temps_Heure, TexteGeneral(ext::from_double(r.Temps_Heure)));
  ecrire(P_Rc, TexteGeneral(ext::from_double(r.P_Rc)));
  ecrire(Ic, TexteGeneral(r.Ic));
  ecrire(Rc, TexteFixe(ext::from_double(r.Rc), 3, 2));
  ecrire(TypePNP, r.TypePNP);
}

std::optional<std::string> Formulaire::Cliquer(Bouton bouton) {
  try {
    if (bouton == Bouton::Calcul) {
      CalculClick();
    } else {
      Calcul_IClick();
    }
  } catch (const Erreur& erreur) {
    return TexteAffiche(erreur.message());
  }
  return std::nullopt;
}
