// Our number conversions side by side with glibc's, and one whole click of
// each button.
//
//   LireNombre/<set>   against  strtold/<set>         the same bytes, '.' as separator
//   TexteGeneral/<set> against  snprintf_Lg/<set>     the same values, "%.15Lg"
//   Clic/Calcul, Clic/Calcul_I                        Formulaire::Cliquer, ',' as separator
//
// Each iteration converts every member of the set once, so the times of a
// pair compare directly. bench/ratios.py turns the JSON output into ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "charge.h"
#include "erreurs.h"
#include "extended.h"
#include "formulaire.h"
#include "lire_nombre.h"
#include "separateur.h"
#include "texte_nombre.h"
#if defined(__i386__) || defined(__x86_64__)
#include "extended_x87.h"
#endif

namespace {

// The value as glibc's printf takes it: the same 80 bits on x86, the stored
// double elsewhere.
long double en_long_double(Extended x) {
#if defined(__i386__) || defined(__x86_64__)
  return ext_x87::to_long_double(x);
#else
  return ext::store(x);
#endif
}

// Every iteration converts the whole set; "conversions" says how many that is.
void compter(benchmark::State& state, std::size_t taille) {
  state.counters["conversions"] = static_cast<double>(taille);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(taille));
}

// --- texts to read ---------------------------------------------------------

// What users type: cell counts and capacities.
const std::vector<std::string> kTextesSaisies = {
    "4", "1.2", "0.01", "-2.5", "12", "0.5", "2.2", "6", "1", "0.8", "3.3", "10", "2.5", "1.5E+2",
};

// Long mantissas and the far ends of the double range.
const std::vector<std::string> kTextesLimites = {
    "1.0000000000000002",
    "1E308",
    "7.3E-308",
    "123456789012345",
    "3.14159265358979",
    "2.2250738585072014E-308",
    "1.7976931348623157E308",
    "0.000123456789",
};

std::vector<std::string> reunion(const std::vector<std::string>& a,
                                 const std::vector<std::string>& b) {
  std::vector<std::string> tout = a;
  tout.insert(tout.end(), b.begin(), b.end());
  return tout;
}

void BM_LireNombre(benchmark::State& state, const std::vector<std::string>* textes) {
  SeparateurDecimal = '.';
  for (const std::string& texte : *textes) {
    try {
      LireNombre(texte);
    } catch (const Erreur& erreur) {
      state.SkipWithError(erreur.what());
      return;
    }
  }
  for (auto _ : state) {
    for (const std::string& texte : *textes) {
      Extended v = LireNombre(texte);
      benchmark::DoNotOptimize(v);
    }
  }
  compter(state, textes->size());
}

void BM_strtold(benchmark::State& state, const std::vector<std::string>* textes) {
  // Like LireNombre, the whole text must be a number.
  for (const std::string& texte : *textes) {
    char* fin = nullptr;
    std::strtold(texte.c_str(), &fin);
    if (fin != texte.c_str() + texte.size()) {
      state.SkipWithError(("strtold does not read all of " + texte).c_str());
      return;
    }
  }
  for (auto _ : state) {
    for (const std::string& texte : *textes) {
      char* fin = nullptr;
      long double v = std::strtold(texte.c_str(), &fin);
      benchmark::DoNotOptimize(v);
      if (fin != texte.c_str() + texte.size()) std::abort();
    }
  }
  compter(state, textes->size());
}

// --- values to write ---------------------------------------------------------

// The values the panels show through TexteGeneral, as the computations leave
// them, for cell counts 1 to 12 and the usual capacities.
std::vector<Extended> valeurs_panneaux() {
  std::vector<Extended> valeurs;
  for (int n = 1; n <= 12; ++n) {
    double nb_accus = 0;
    const ResultatTension t = CalculTension(ext::from_integer(n), nb_accus);
    valeurs.push_back(ext::from_double(t.Umax));
    valeurs.push_back(ext::from_double(t.Umin));
  }
  const double nb_accus = 4;
  for (double capacite : {0.1, 0.25, 0.5, 0.8, 1.0, 1.2, 1.5, 2.0, 2.2, 2.5, 3.0}) {
    const ResultatCourant c = CalculCourant(ext::from_double(capacite), nb_accus);
    valeurs.push_back(ext::from_double(c.Temps_Heure));
    valeurs.push_back(ext::from_double(c.P_Rc));
    valeurs.push_back(c.Ic);
  }
  return valeurs;
}

// How many random values each random set holds: about as many as there are
// panel values, so that neither kind outweighs the other in the mix.
constexpr std::size_t kAleatoires = 64;

// Doubles from random bits: every finite, non-zero double equally likely by
// its bit pattern, so every binary exponent of the double range.
std::vector<Extended> doubles_aleatoires() {
  std::mt19937_64 aleas(20260101);
  std::vector<Extended> valeurs;
  while (valeurs.size() < kAleatoires) {
    const std::uint64_t bits = aleas();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (d == 0 || !std::isfinite(d)) continue;
    valeurs.push_back(ext::from_double(d));
  }
  return valeurs;
}

// Extended values with all 64 significand bits random, about 10^-40 to 10^40.
std::vector<Extended> etendus_aleatoires() {
  std::mt19937_64 aleas(20260102);
  std::uniform_int_distribution<int> exposant(-133, 133);
  std::vector<Extended> valeurs;
  while (valeurs.size() < kAleatoires) {
    const std::uint64_t significande = aleas() | (std::uint64_t{1} << 63);
    const int biaise = 16383 + exposant(aleas);
    const std::uint16_t signe = (aleas() & 1) ? 0x8000 : 0;
    valeurs.push_back(ext::from_bits(significande, static_cast<std::uint16_t>(signe | biaise)));
  }
  return valeurs;
}

void BM_TexteGeneral(benchmark::State& state, const std::vector<Extended>* valeurs) {
  SeparateurDecimal = '.';
  for (auto _ : state) {
    for (Extended x : *valeurs) {
      InlineText texte = TexteGeneral(x);
      benchmark::DoNotOptimize(texte.data());
    }
  }
  compter(state, valeurs->size());
}

void BM_snprintf_Lg(benchmark::State& state, const std::vector<Extended>* valeurs) {
  char tampon[64];
  std::vector<long double> longs;
  for (Extended x : *valeurs) longs.push_back(en_long_double(x));
  for (auto _ : state) {
    for (long double x : longs) {
      std::snprintf(tampon, sizeof tampon, "%.15Lg", x);
      benchmark::DoNotOptimize(tampon);
      benchmark::ClobberMemory();
    }
  }
  compter(state, valeurs->size());
}

// --- whole clicks ----------------------------------------------------------------

// The entry texts of the clicks (copied in from strings: GCC 12 at -O3 warns
// falsely about the assignment of a literal to a string, its bug 105651).
const std::string kNombreAccus = "4";
const std::string kCapacite = "1,2";

void BM_Clic_Calcul(benchmark::State& state) {
  SeparateurDecimal = ',';
  Formulaire f;
  f.Edit1 = kNombreAccus;
  if (f.Cliquer(Bouton::Calcul) || f.Umax != "9,8" || f.Rmax != "650") {
    state.SkipWithError("the click on Calcul did not give the expected panels");
    return;
  }
  for (auto _ : state) {
    auto erreur = f.Cliquer(Bouton::Calcul);
    benchmark::DoNotOptimize(erreur);
  }
}

void BM_Clic_Calcul_I(benchmark::State& state) {
  SeparateurDecimal = ',';
  Formulaire f;
  f.Edit1 = kNombreAccus;
  f.Cliquer(Bouton::Calcul);  // NbAccus 4, for P_Rc
  f.Edit3 = kCapacite;
  if (f.Cliquer(Bouton::Calcul_I) || f.TypePNP != "BD140") {
    state.SkipWithError("the click on Calcul_I did not give the expected panels");
    return;
  }
  for (auto _ : state) {
    f.Edit3 = kCapacite;
    auto erreur = f.Cliquer(Bouton::Calcul_I);
    benchmark::DoNotOptimize(erreur);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ext::reset_unit();

  static const std::vector<std::string> saisies = kTextesSaisies;
  static const std::vector<std::string> limites = kTextesLimites;
  static const std::vector<std::string> melange = reunion(kTextesSaisies, kTextesLimites);
  for (const auto& [nom, textes] : {std::pair{"saisies", &saisies}, std::pair{"limites", &limites},
                                    std::pair{"melange", &melange}}) {
    benchmark::RegisterBenchmark((std::string("LireNombre/") + nom).c_str(), BM_LireNombre, textes);
    benchmark::RegisterBenchmark((std::string("strtold/") + nom).c_str(), BM_strtold, textes);
  }

  static const std::vector<Extended> panneaux = valeurs_panneaux();
  static const std::vector<Extended> doubles = doubles_aleatoires();
  static const std::vector<Extended> etendus = etendus_aleatoires();
  static const std::vector<Extended> tout = [] {
    std::vector<Extended> v = panneaux;
    v.insert(v.end(), doubles.begin(), doubles.end());
    v.insert(v.end(), etendus.begin(), etendus.end());
    return v;
  }();
  for (const auto& [nom, valeurs] :
       {std::pair{"panneaux", &panneaux}, std::pair{"doubles", &doubles},
        std::pair{"etendus", &etendus}, std::pair{"melange", &tout}}) {
    benchmark::RegisterBenchmark((std::string("TexteGeneral/") + nom).c_str(), BM_TexteGeneral,
                                 valeurs);
    benchmark::RegisterBenchmark((std::string("snprintf_Lg/") + nom).c_str(), BM_snprintf_Lg,
                                 valeurs);
  }

  benchmark::RegisterBenchmark("Clic/Calcul", BM_Clic_Calcul);
  benchmark::RegisterBenchmark("Clic/Calcul_I", BM_Clic_Calcul_I);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
