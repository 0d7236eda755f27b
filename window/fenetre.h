// The program's one window: two entries, two "Calculer" buttons, nine result
// panels under their labels, and two pictures, laid out as designed (see
// layout_table.h) and scaled to the screen's text size. It scrolls when it is
// too small for its controls.
//
// The window drives the form model (Formulaire): a click copies the entries'
// texts into it, lets it run the click's whole road, copies back every text
// that changed and shows the error box when the road ended in an error.
#pragma once

#include <QScrollArea>

#include "formulaire.h"

class QLabel;
class QPushButton;
class EntryField;
class KeyboardNavigation;
class PictureBox;
class ResultPanel;

class TVevudOvezodiz1UziraravorIrevadoVivoriza : public QScrollArea {
  Q_OBJECT

 public:
  explicit TVevudOvezodiz1UziraravorIrevadoVivoriza(QWidget* parent = nullptr);
  ~TVevudOvezodiz1UziraravorIrevadoVivoriza() override;

  // The controls, owned by the window through its client area.
  EntryField* Edit1;
  EntryField* Edit3;
  ResultPanel* Umax;
  ResultPanel* Umin;
  ResultPanel* Ic;
  ResultPanel* Rc;
  QLabel* TensionMaxi;
  QLabel* NombreAccus;
  QLabel* TensionMini;
  QLabel* Ic_mA;
  QLabel* Rc_Ohms;
  QLabel* Capacite_en_mA;
  QLabel* Pour_un_accus;
  QPushButton* Calcul;
  QPushButton* Calcul_I;
  PictureBox* ChargAcc;
  ResultPanel* P_Rc;
  QLabel* Label1;
  ResultPanel* Rmax;
  QLabel* Label2;
  ResultPanel* Rmin;
  QLabel* Label3;
  PictureBox* Doc;
  ResultPanel* TypePNP;
  QLabel* Transistor;
  ResultPanel* Temps_Heure;
  QLabel* Temps_Charge;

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
