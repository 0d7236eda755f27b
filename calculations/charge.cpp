#include "charge.h"

namespace {

// Named after their place in the formulas; 1.4, 1.7, 0.012, 1.3 and 1.2 are
// the extended values nearest to them, the others are exact.
#include "constantes_charge.inc"

Extended de(double d) {
  return ext::from_double(d);
}

// The LED's series resistor for the supply voltage u, from the stored voltage.
double resistance_led(double u) {
  return ext::store(ext::checked_div(ext::checked_sub(de(u), kTensionLed), kCourantLed));
}

}  // namespace

ResultatTension CalculTension(Extended n, double& NbAccus) {
  using namespace ext;
  const double nombre = store(n);
  NbAccus = nombre;
  const Extended tension_accus = checked_mul(kTensionParAccu, de(nombre));
  ResultatTension r{};
  r.Umax = store(checked_add(checked_add(tension_accus, kPremiereMargeUmax), kSecondeMargeUmax));
  r.Rmax = resistance_led(r.Umax);
  r.Umin = store(checked_add(tension_accus, kMargeUmin));
  r.Rmin = resistance_led(r.Umin);
  return r;
}

ResultatCourant CalculCourant(Extended a, double NbAccus) {
  using namespace ext;
  const double c = store(a);
  const double i = store(checked_div(de(c), kRegimeCharge));
  ResultatCourant r{};
  r.Rc = store(checked_div(kTensionRc, de(i)));
  r.Temps_Heure = store(checked_div(checked_mul(kFacteurCharge, de(c)), de(i)));
  r.P_Rc = store(checked_add(checked_mul(checked_mul(kTensionPuissanceParAccu, de(NbAccus)), de(i)),
                             kMargePuissance));
  r.Ic = checked_mul(de(i), kMilliParUnite);
  r.TypePNP = c > 1 ? "BD140" : "BC557";
  return r;
}
