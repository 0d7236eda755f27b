#include "layout_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "formulaire.h"

namespace {

using enum ControlKind;
using enum ControlFont;

// The text an entry or a panel starts with: the form's. A name the form lacks
// stops the build.
constexpr std::string_view FormText(std::string_view name, GenreTexte genre) {
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    if (texte.nom == name && texte.genre == genre) return texte.initial;
  }
  throw "a control of the form that kTextesFormulaire lacks";
}

// One maker per kind of control, each with what differs from one control of
// the kind to another.
constexpr ControlRow LabelRow(std::string_view name, int left, int top, int width, int height,
                              std::string_view caption, ControlFont font,
                              std::string_view labelFor) {
  return {name, Label, left, top, width, height, caption, font, -1, labelFor, {}};
}

constexpr ControlRow EntryRow(std::string_view name, int left, int top, int width, int height,
                              ControlFont font, int tabOrder) {
  const std::string_view text = FormText(name, GenreTexte::Entree);
  return {name, Entry, left, top, width, height, text, font, tabOrder, {}, {}};
}

// Every button's caption is bold.
constexpr ControlRow ButtonRow(std::string_view name, int left, int top, int width, int height,
                               std::string_view caption, int tabOrder,
                               std::string_view description) {
  return {name, Button, left, top, width, height, caption, Bold, tabOrder, {}, description};
}

// Every panel shows its text in the window font.
constexpr ControlRow PanelRow(std::string_view name, int left, int top, int width, int height,
                              int tabOrder) {
  const std::string_view text = FormText(name, GenreTexte::Panneau);
  return {name, Panel, left, top, width, height, text, Window, tabOrder, {}, {}};
}

constexpr ControlRow PictureRow(std::string_view name, int left, int top, int width, int height,
                                std::string_view resource, std::string_view description) {
  return {name, Picture, left, top, width, height, resource, None, -1, {}, description};
}

constexpr auto kRows = std::to_array<ControlRow>({
    LabelRow("NombreAccus", 8, 8, 67, 13, "NombreAccus", Window, "Edit1"),
    LabelRow("TensionMini", 160, 8, 69, 13, "TensionMini", Bold, "Umin"),
    LabelRow("TensionMaxi", 256, 8, 72, 13, "TensionMaxi", Bold, "Umax"),
    LabelRow("Transistor", 344, 8, 57, 13, "Transistor", Bold, "TypePNP"),
    EntryRow("Edit1", 8, 24, 57, 21, Black, 0),
    ButtonRow("Calcul", 104, 24, 57, 25, "Calculer", 1,
              "Calcule à partir de NombreAccus la TensionMini, la TensionMaxi, R LED Min et R "
              "LED Max"),
    PanelRow("Umin", 168, 24, 65, 25, 3),
    PanelRow("Umax", 256, 24, 65, 25, 2),
    PanelRow("TypePNP", 344, 24, 73, 25, 11),
    LabelRow("Label3", 168, 56, 68, 13, "R_LED_Min", Bold, "Rmin"),
    LabelRow("Label2", 256, 56, 71, 13, "R_LED_Max", Bold, "Rmax"),
    LabelRow("Temps_Charge", 336, 56, 85, 13, "Temps_Charge", Bold, "Temps_Heure"),
    PanelRow("Rmin", 168, 72, 73, 25, 10),
    PanelRow("Rmax", 256, 72, 73, 25, 9),
    PanelRow("Temps_Heure", 336, 72, 81, 25, 12),
    LabelRow("Capacite_en_mA", 8, 96, 121, 13, "Capacite_en_Ampère", Bold, "Edit3"),
    LabelRow("Pour_un_accus", 8, 112, 139, 13, "et_virgule_pour_décimal", Bold, "Edit3"),
    LabelRow("Ic_mA", 168, 112, 36, 13, "Ic_mA", Bold, "Ic"),
    LabelRow("Rc_Ohms", 240, 112, 55, 13, "Rc_Ohms", Bold, "Rc"),
    LabelRow("Label1", 312, 112, 57, 13, "Rc_Watts", Bold, "P_Rc"),
    EntryRow("Edit3", 8, 128, 89, 21, Window, 4),
    ButtonRow("Calcul_I", 104, 128, 57, 25, "Calculer", 5,
              "Calcule à partir de la capacité d'un accu Ic mA, Rc Ohms, Rc Watts, Temps Charge "
              "et le Transistor"),
    PanelRow("Ic", 168, 128, 57, 25, 6),
    PanelRow("Rc", 240, 128, 57, 25, 7),
    PanelRow("P_Rc", 312, 128, 65, 25, 8),
    PictureRow("Doc", 8, 160, 161, 273, ":/pictures/Doc.pixels",
               "Photographie d'un chargeur monté"),
    PictureRow("ChargAcc", 184, 160, 217, 273, ":/pictures/ChargAcc.pixels",
               "Schéma du chargeur et brochage des transistors BC557 et BD140"),
});

constexpr bool HasRow(std::string_view name) {
  return std::ranges::find(kRows, name, &ControlRow::name) != kRows.end();
}

// Mistakes a new row can make, caught by the build: a text of the form with
// no control to show it, a label naming no control, two controls at one tab
// stop or a gap in the tab order.
static_assert(std::ranges::all_of(kTextesFormulaire,
                                  [](const TexteFormulaire& texte) { return HasRow(texte.nom); }));
static_assert(std::ranges::all_of(kRows, [](const ControlRow& row) {
  return row.labelFor.empty() || HasRow(row.labelFor);
}));
static_assert([] {
  const auto stops =
      std::ranges::count_if(kRows, [](const ControlRow& row) { return row.tabOrder >= 0; });
  for (int stop = 0; stop < stops; ++stop) {
    if (std::ranges::count(kRows, stop, &ControlRow::tabOrder) != 1) return false;
  }
  return true;
}());

}  // namespace

std::span<const ControlRow> ControlRows() {
  return kRows;
}

const ControlRow& RowOf(std::string_view name) {
  const auto row = std::ranges::find(kRows, name, &ControlRow::name);
  if (row == kRows.end()) std::abort();  // a misspelt name in our own code
  return *row;
}
