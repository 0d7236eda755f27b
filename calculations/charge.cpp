#include "charge.h"

namespace {

// 1.4, 1.7, 0.012, 1.3 and 1.2 are the extended values nearest to them; the
// others are exact.
#include "constantes_charge.inc"

Extended de(double d) {
  return ext::from_double(d);
}

// (U - 2) / 0.012, from the stored voltage.
double resistance_led(double u) {
  return ext::store(ext::checked_div(ext::checked_sub(de(u), k2), k0_012));
}

}  // namespace

ResultatTension CalculTension(Extended n, double& NbAccus) {
  using namespace ext;
  const double nombre = store(n);
  NbAccus = nombre;
  const Extended un_virgule_quatre_n = checked_mul(k1_4, de(nombre));
  ResultatTension r{};
  r.Umax = store(checked_add(checked_add(un_virgule_quatre_n, k1_7), k2_5));
  r.Rmax = resistance_led(r.Umax);
  r.Umin = store(checked_add(un_virgule_quatre_n, k3));
  r.Rmin = resistance_led(r.Umin);
  return r;
}

ResultatCourant CalculCourant(Extended a, double NbAccus) {
  using namespace ext;
  const double c = store(a);
  const double i = store(checked_div(de(c), k10));
  ResultatCourant r{};
  r.Rc = store(checked_div(k1_3, de(i)));
  r.Temps_Heure = store(checked_div(checked_mul(k1_2, de(c)), de(i)));
  r.P_Rc = store(checked_add(checked_mul(checked_mul(k1_7, de(NbAccus)), de(i)), k1));
  r.Ic = checked_mul(de(i), k1000);
  r.TypePNP = c > 1 ? "BD140" : "BC557";
  return r;
}
