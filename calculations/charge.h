// The two charger computations, in extended arithmetic. A value is rounded to
// double exactly where it is kept (the cell count and the capacity as read,
// the current I, and each result but Ic), and the next steps compute from that
// double: rounding anywhere else, or not at all, changes the last digits of
// the panels and the edges where EOverflow and EZeroDivide begin.
//
// CalculTension(n, NbAccus): the cell count n gives the supply voltages and
// the LED resistor range. NbAccus takes the stored cell count before any
// arithmetic, so it is kept even when a later step overflows.
//   n = 4 -> Umax 9.8, Umin 8.6, Rmin 550, Rmax 650 (to the shown digits)
//   n = 1.55E306 -> EOverflow at Rmax, NbAccus = 1.55E306
//   n = 1E309    -> EOverflow at once, NbAccus unchanged
//
// CalculCourant(a, NbAccus): the capacity a (ampere-hours) gives the charge
// current and the emitter resistor; P_Rc uses the remembered cell count.
//   a = 1, NbAccus 4 -> Ic 100, Rc 1.3 / 0.1, P_Rc 1.68, TypePNP "BC557"
//   a = 0            -> EZeroDivide;   a = 1E-310 -> EOverflow
#pragma once

#include "extended.h"

struct ResultatTension {
  double Umax;
  double Umin;
  double Rmin;
  double Rmax;
};

struct ResultatCourant {
  double Temps_Heure;
  double P_Rc;
  Extended Ic;  // 1000 x I, never rounded to double
  double Rc;
  const char* TypePNP;
};

ResultatTension CalculTension(Extended n, double& NbAccus);
ResultatCourant CalculCourant(Extended a, double NbAccus);
