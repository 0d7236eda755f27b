#include "layout_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using enum ControlKind;
using enum ControlFont;

constexpr std::array<ControlRow, 27> kRows{{
    {"NombreAccus", Label, 8, 8, 67, 13, "NombreAccus", Window, -1},
    {"TensionMini", Label, 160, 8, 69, 13, "TensionMini", Bold, -1},
    {"TensionMaxi", Label, 256, 8, 72, 13, "TensionMaxi", Bold, -1},
    {"Transistor", Label, 344, 8, 57, 13, "Transistor", Bold, -1},
    {"Edit1", Entry, 8, 24, 57, 21, "Nb ?", Black, 0},
    {"Calcul", Button, 104, 24, 57, 25, "Calculer", Bold, 1},
    {"Umin", Panel, 168, 24, 65, 25, "Umin", Window, 3},
    {"Umax", Panel, 256, 24, 65, 25, "Umax", Window, 2},
    {"TypePNP", Panel, 344, 24, 73, 25, "TypePNP", Window, 11},
    {"Label3", Label, 168, 56, 68, 13, "R_LED_Min", Bold, -1},
    {"Label2", Label, 256, 56, 71, 13, "R_LED_Max", Bold, -1},
    {"Temps_Charge", Label, 336, 56, 85, 13, "Temps_Charge", Bold, -1},
    {"Rmin", Panel, 168, 72, 73, 25, "Rmin", Window, 10},
    {"Rmax", Panel, 256, 72, 73, 25, "Rmax", Window, 9},
    {"Temps_Heure", Panel, 336, 72, 81, 25, "Temps_Heure", Window, 12},
    {"Capacite_en_mA", Label, 8, 96, 121, 13, "Capacite_en_Ampère", Bold, -1},
    {"Pour_un_accus", Label, 8, 112, 139, 13, "et_virgule_pour_décimal", Bold, -1},
    {"Ic_mA", Label, 168, 112, 36, 13, "Ic_mA", Bold, -1},
    {"Rc_Ohms", Label, 240, 112, 55, 13, "Rc_Ohms", Bold, -1},
    {"Label1", Label, 312, 112, 57, 13, "Rc_Watts", Bold, -1},
    {"Edit3", Entry, 8, 128, 89, 21, "Pour_1_Accus", Window, 4},
    {"Calcul_I", Button, 104, 128, 57, 25, "Calculer", Bold, 5},
    {"Ic", Panel, 168, 128, 57, 25, "Ic", Window, 6},
    {"Rc", Panel, 240, 128, 57, 25, "Rc", Window, 7},
    {"P_Rc", Panel, 312, 128, 65, 25, "P_Rc", Window, 8},
    {"Doc", Picture, 8, 160, 161, 273, ":/pictures/Doc.pixels", None, -1},
    {"ChargAcc", Picture, 184, 160, 217, 273, ":/pictures/ChargAcc.pixels", None, -1},
}};

}  // namespace

std::span<const ControlRow> ControlRows() {
  return kRows;
}

const ControlRow& RowOf(std::string_view name) {
  const auto row = std::ranges::find(kRows, name, &ControlRow::name);
  if (row == kRows.end()) std::abort();  // a misspelt name in our own code
  return *row;
}
