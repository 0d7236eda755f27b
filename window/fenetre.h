// The program's one window: two entries, two "Calculer" buttons, nine result
// panels under their labels, and two pictures, laid out as designed (see
// layout_table.h) and scaled to the screen's text size. It scrolls when it is
// too small for its controls.
//
// The window drives the form model (Formulaire): a click copies the entries'
// texts into it, lets it run the click's whole road, copies back every text
// that changed and shows the error box when the road ended in an error.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <vector>

#include "control_ref.h"
#include "entry_field.h"
#include "formulaire.h"
#include "picture_box.h"
#include "result_panel.h"

class TVevudOvezodiz1UziraravorIrevadoVivoriza : public QScrollArea {
  Q_OBJECT

  // First, so that it exists when the controls' members below register in it.
  std::vector<ControlRefBase*> members_;

 public:
  explicit TVevudOvezodiz1UziraravorIrevadoVivoriza(QWidget* parent = nullptr);
  ~TVevudOvezodiz1UziraravorIrevadoVivoriza() override;

  // The controls, owned by the window through its client area, each made
  // from its row of the layout table (layout_table.h).
  ControlRef<EntryField> Edit1{members_, "Edit1"};
  ControlRef<EntryField> Edit3{members_, "Edit3"};
  ControlRef<ResultPanel> Umax{members_, "Umax"};
  ControlRef<ResultPanel> Umin{members_, "Umin"};
  ControlRef<ResultPanel> Ic{members_, "Ic"};
  ControlRef<ResultPanel> Rc{members_, "Rc"};
  ControlRef<QLabel> TensionMaxi{members_, "TensionMaxi"};
  ControlRef<QLabel> NombreAccus{members_, "NombreAccus"};
  ControlRef<QLabel> TensionMini{members_, "TensionMini"};
  ControlRef<QLabel> Ic_mA{members_, "Ic_mA"};
  ControlRef<QLabel> Rc_Ohms{members_, "Rc_Ohms"};
  ControlRef<QLabel> Capacite_en_mA{members_, "Capacite_en_mA"};
  ControlRef<QLabel> Pour_un_accus{members_, "Pour_un_accus"};
  ControlRef<QPushButton> Calcul{members_, "Calcul"};
  ControlRef<QPushButton> Calcul_I{members_, "Calcul_I"};
  ControlRef<PictureBox> ChargAcc{members_, "ChargAcc"};
  ControlRef<ResultPanel> P_Rc{members_, "P_Rc"};
  ControlRef<QLabel> Label1{members_, "Label1"};
  ControlRef<ResultPanel> Rmax{members_, "Rmax"};
  ControlRef<QLabel> Label2{members_, "Label2"};
  ControlRef<ResultPanel> Rmin{members_, "Rmin"};
  ControlRef<QLabel> Label3{members_, "Label3"};
  ControlRef<PictureBox> Doc{members_, "Doc"};
  ControlRef<ResultPanel> TypePNP{members_, "TypePNP"};
  ControlRef<QLabel> Transistor{members_, "Transistor"};
  ControlRef<ResultPanel> Temps_Heure{members_, "Temps_Heure"};
  ControlRef<QLabel> Temps_Charge{members_, "Temps_Charge"};

 public slots:
  void CalculClick();
  void Calcul_IClick();

 protected:
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  void chainFocusInTabOrder();
  void bindClicks();
  void click(Bouton button);
  void showModel();

  QWidget* client_ = nullptr;
  Formulaire formulaire_;
};
