// The window as designed at 96 dots per inch: its settings and one row per
// control, in the order the layout reads (line by line, left to right). The
// rows are the window's one list of its controls: the window makes each
// control from its row, chains the tab stops by it, and tells screen readers
// what the row says. A new control is a row here (and a member of the
// window); an entry or a panel is a text of the form too (formulaire.h).
//
// Positions are client coordinates in pixels. The labels' widths are those
// their captions had in the face the layout was drawn with; a label sizes
// itself to its caption, so only its left and top edges come from here.
#pragma once

#include <span>
#include <string_view>

namespace design {

inline constexpr std::string_view kCaption = "DerodErovi_1Devuzi_ZurorivIrodedor";
inline constexpr std::string_view kWindowName = "VevudOvezodiz1UziraravorIrevadoVivoriza";

// The outer frame, title bar included; neither position nor size scales.
inline constexpr int kOuterLeft = 971;
inline constexpr int kOuterTop = 163;
inline constexpr int kOuterWidth = 442;
inline constexpr int kOuterHeight = 480;

inline constexpr int kPixelsPerInch = 96;
// Height of the text "0" in the window font at kPixelsPerInch: the basis of scaling.
inline constexpr int kTextHeight = 13;
// The window font: character height 11 pixels at kPixelsPerInch.
inline constexpr int kFontPixels = 11;
// A face whose "0" is kTextHeight high at kFontPixels.
inline constexpr std::string_view kFontFamily = "DejaVu Sans";

}  // namespace design

enum class ControlKind { Label, Entry, Button, Panel, Picture };

// Window: the window's own font. The others are fonts a control has of its
// own (they scale with the text height): Bold, and Black for the regular face
// with black text.
enum class ControlFont { Window, Bold, Black, None };

struct ControlRow {
  std::string_view name;
  ControlKind kind;
  int left;
  int top;
  int width;
  int height;
  // Caption or initial text, UTF-8; for a picture, its resource path. An
  // entry's or a panel's is the form's (kTextesFormulaire).
  std::string_view text;
  ControlFont font;
  // Position among the windowed controls (entries, buttons, panels); -1 for
  // labels and pictures.
  int tabOrder;
  // A label: the control under it that it names, for screen readers (its
  // buddy); empty for none.
  std::string_view labelFor;
  // What a screen reader says of the control beyond its name, UTF-8, written
  // as it is read aloud; empty for nothing.
  std::string_view description;
};

// All the rows, in the order the layout reads.
std::span<const ControlRow> ControlRows();

// The row of the control named `name`; the name must exist.
const ControlRow& RowOf(std::string_view name);
