// Prints what the whole conversions give for seeded random inputs: number
// entry, both number texts, both computations and the click roads of the
// form, and the scaling by powers of ten beneath them, after a fixed list of
// entry texts at the edges of LireNombre's roads. Built once on each
// layer; all outputs must be the same byte for byte (compare-conversions),
// on every processor. Each draw from the generator is a statement of its
// own: two draws in one expression (function arguments, operands of +) come
// in an order each compiler picks for itself, and one seed would make other
// inputs on another processor.
//
//   conversions SEED COUNT > out.txt
//   one line per conversion: its input, "->", the bits, texts or the error
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "charge.h"
#include "erreurs.h"
#include "extended.h"
#include "formulaire.h"
#include "lire_nombre.h"
#include "puissance_dix.h"
#include "separateur.h"
#include "texte_nombre.h"

namespace {

std::mt19937_64 rng;

std::uint64_t pick(std::uint64_t n) {
  return rng() % n;
}

std::string hex(Extended x) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", ext::sign_exponent_bits(x),
                static_cast<unsigned long long>(ext::significand_bits(x)));
  return text;
}

std::string hex(double d) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
  return text;
}

// Inputs are printed as they are when short, by length otherwise.
std::string shown(const std::string& text) {
  if (text.size() > 60) return std::to_string(text.size()) + " bytes";
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    }
  }
  return out;
}

std::string digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
  return s;
}

std::size_t short_or_long() {
  if (pick(500) == 0) return 4900 + pick(60);  // past the extended range, or q below the tables
  if (pick(40) == 0) return 30 + pick(300);
  return pick(22);
}

// Entry texts, mostly numbers, some a character away from one.
std::string entry_text(char separator) {
  std::string t;
  if (pick(8) == 0) t.append(pick(3), ' ');
  if (pick(3) == 0) t += "+-"[pick(2)];
  t += digits(short_or_long());
  if (pick(2)) {
    t += pick(16) ? separator : "., "[pick(3)];
    t += digits(short_or_long());
  }
  if (pick(2)) {
    t += "Ee"[pick(2)];
    if (pick(2)) t += "+-"[pick(2)];
    const int e = pick(3) ? static_cast<int>(pick(400)) : static_cast<int>(pick(6000));
    std::string ex = std::to_string(e);
    if (pick(8) == 0) ex.insert(ex.begin(), '0');
    if (pick(10) == 0) ex.clear();
    t += ex;
  }
  if (pick(8) == 0) t.append(pick(3), ' ');
  if (pick(20) == 0) {
    const std::size_t where = pick(t.size() + 1);
    const auto byte = static_cast<char>(pick(256));
    t.insert(where, 1, byte);
  }
  return t;
}

// Values near the edges of the computations: thresholds of overflow and of
// division by zero, written as texts so that both layers start the same.
std::string edge_text(char separator) {
  static const char* mantissas[] = {"1",
                                    "1,284066524901654",
                                    "1,5408798298819848",
                                    "7,231490040148406",
                                    "2,4703282292062327",
                                    "1,7976931348623157",
                                    "1,55",
                                    "7,3",
                                    "4,9406564584124654"};
  static const int exponents[] = {0, 306, 308, -308, -323, 309, -310, -324, 4932};
  std::string m = mantissas[pick(std::size(mantissas))];
  if (pick(2)) m += digits(pick(4));
  for (char& c : m)
    if (c == ',') c = separator;
  std::string t = pick(4) == 0 ? "-" : "";
  t += m;
  t += 'E';
  const int exponent = exponents[pick(std::size(exponents))];
  const int offset = static_cast<int>(pick(3)) - 1;
  t += std::to_string(exponent + offset);
  return t;
}

// Extended values anywhere, near the double's range, near powers of ten.
Extended any_value() {
  switch (pick(4)) {
    case 0: {
      const int exponent = static_cast<int>(pick(0x7FFF));
      std::uint64_t significand = rng();
      if (exponent != 0) significand |= std::uint64_t{1} << 63;
      return ext::from_bits(significand, static_cast<std::uint16_t>(exponent | (pick(2) << 15)));
    }
    case 1: {
      std::uint64_t b = rng();
      if ((b >> 52 & 0x7FF) == 0x7FF) b ^= std::uint64_t{1} << 52;
      return ext::from_double(std::bit_cast<double>(b));
    }
    case 2: {
      // 10^k and its neighbours a few units in the last place away.
      SeparateurDecimal = '.';
      Extended x = LireNombre("1E" + std::to_string(static_cast<int>(pick(9800)) - 4900));
      const std::uint64_t step = pick(5);
      const std::uint64_t s = ext::significand_bits(x);
      if (ext::biased_exponent(x) != 0 && s + step > s && s - step >= (std::uint64_t{1} << 63))
        x = ext::from_bits(pick(2) ? s + step : s - step, ext::sign_exponent_bits(x));
      return x;
    }
    default: {
      const int exponent = 16383 + static_cast<int>(pick(140)) - 70;
      return ext::from_bits(rng() | std::uint64_t{1} << 63, static_cast<std::uint16_t>(exponent));
    }
  }
}

char any_separator() {
  return pick(2) ? ',' : '.';
}

template <class F>
std::string outcome(F f) {
  try {
    return f();
  } catch (const EConvertError&) {
    return "EConvertError";
  } catch (const EZeroDivide&) {
    return "EZeroDivide";
  } catch (const EOverflow&) {
    return "EOverflow";
  } catch (const EInvalidOp&) {
    return "EInvalidOp";
  }
}

void entry(const std::string& text, char separator) {
  SeparateurDecimal = separator;
  const std::string r = outcome([&] { return hex(LireNombre(text)); });
  std::printf("L %c %s -> %s\n", separator, shown(text).c_str(), r.c_str());
}

// Texts at the edges of the roads LireNombre takes, the same in every run,
// before the drawn ones: integers at the ends of 19 digits and of 2^64 and
// quotients by 10^27 a unit or two of 2^-64 from half a unit, at every scale
// from 10^-30 to 10^30, written with an exponent or with the separator
// anywhere among their digits; the scales where the tables' steps change;
// runs of digits that end at, before or after the eighth byte; negative
// zeros; a separator of two bytes.
void edge_entries() {
  static const char* const integers[] = {"1",
                                         "9",
                                         "12",
                                         "25",
                                         "9007199254740993",
                                         "1844674407370955161",
                                         "9999999999999999999",
                                         "18446744073709551615",
                                         "18446744073709551616",
                                         "8930413224313367611",
                                         "7501998056899958820",
                                         "5970747969534288639",
                                         "17860826448626735222",
                                         "16329576361261065041",
                                         "13421328566458116764",
                                         "10461663311679037792",
                                         "00000000000000000001"};
  for (const char* n : integers) {
    for (int q = -30; q <= 30; ++q) entry(std::string(n) + "E" + std::to_string(q), '.');
    const std::string digits = n;
    for (std::size_t k = 0; k <= digits.size(); ++k) {
      const std::string placed = digits.substr(0, k) + "," + digits.substr(k);
      entry(placed, ',');
      entry("-" + placed + "E-27", ',');
      entry(placed + "e28", ',');
    }
  }
  static const int scales[] = {27,  28,   31,   32,   33,   59,   60,   511,  512,
                               513, 4911, 4912, 4913, 4931, 4932, 4933, 5119, 5120};
  for (int q : scales) {
    for (const char* n : {"1", "7", "9999999999999999999", "18446744073709551615"}) {
      entry(std::string(n) + "E" + std::to_string(q), '.');
      entry(std::string(n) + "E-" + std::to_string(q), '.');
    }
  }
  const std::string run = "12345678901234567890";
  for (std::size_t length = 1; length <= run.size(); ++length) {
    const std::string digits = run.substr(0, length);
    entry(digits, '.');
    entry(digits + ".", '.');
    entry("." + digits, '.');
    entry(digits + "E1", '.');
    entry(digits + " ", '.');
    entry(digits.substr(0, length / 2) + "." + digits.substr(length / 2), '.');
    entry(digits + ".9", '.');
    entry("9." + digits + "E-3", '.');
    entry(digits + "x", '.');
  }
  for (const char* zero : {"-0", "-0.0", "-.0", "-0E-28", "-0E400", "-0.0000000000000000000000"})
    entry(zero, '.');
  SeparateurDecimal = "\xD9\xAB";  // U+066B, two bytes
  for (const char* text : {"4\xD9\xAB"
                           "5",
                           "12345678\xD9\xAB"
                           "9",
                           "1\xD9\xAB"
                           "2345678901234567",
                           "-1234567\xD9\xAB"
                           "8E-27",
                           "4.5", "4,5"}) {
    const std::string r = outcome([&] { return hex(LireNombre(text)); });
    std::printf("L U+066B %s -> %s\n", shown(text).c_str(), r.c_str());
  }
}

// Scaling by powers of ten on its own: any scale, the small ones, and those
// next to where the second and third tables take over.
void scaling(Extended x) {
  int n;
  switch (pick(3)) {
    case 0:
      n = static_cast<int>(pick(10239)) - 5119;
      break;
    case 1:
      n = static_cast<int>(pick(81)) - 40;
      break;
    default: {
      const int step = pick(2) ? 32 : 512;
      const int multiple = static_cast<int>(pick(10)) * step;
      const int offset = static_cast<int>(pick(3)) - 1;
      n = (pick(2) ? -1 : 1) * (multiple + offset);
    }
  }
  if (n > 5119) n = 5119;
  if (n < -5119) n = -5119;
  std::printf("P %s %d -> %s\n", hex(x).c_str(), n, hex(PuissanceDix(x, n)).c_str());
}

void texts(Extended x) {
  SeparateurDecimal = any_separator();
  const int precision = static_cast<int>(pick(24)) - 2;
  const int decimals = static_cast<int>(pick(19));
  std::printf("T %s %d %d -> %s %s\n", hex(x).c_str(), precision, decimals,
              std::string(TexteGeneral(x)).c_str(),
              std::string(TexteFixe(x, precision, decimals)).c_str());
}

void computations(const std::string& text, double& nb_accus) {
  SeparateurDecimal = ',';
  const std::string r = outcome([&] {
    const Extended v = LireNombre(text);
    std::string out = hex(v) + " |";
    out += outcome([&] {
      const ResultatTension t = CalculTension(v, nb_accus);
      return hex(t.Umax) + " " + hex(t.Umin) + " " + hex(t.Rmin) + " " + hex(t.Rmax);
    });
    out += " NbAccus " + hex(nb_accus) + " |";
    out += outcome([&] {
      const ResultatCourant c = CalculCourant(v, nb_accus);
      return hex(c.Temps_Heure) + " " + hex(c.P_Rc) + " " + hex(c.Ic) + " " + hex(c.Rc) + " " +
             c.TypePNP;
    });
    return out;
  });
  std::printf("C %s -> %s\n", shown(text).c_str(), r.c_str());
}

void clicks(Formulaire& f) {
  const char separator = any_separator();
  SeparateurDecimal = separator;
  const auto text = [separator] { return pick(2) ? edge_text(separator) : entry_text(separator); };
  if (pick(2)) f.Edit1 = text();
  if (pick(2)) f.Edit3 = text();
  const bool first = pick(2);
  const auto erreur = f.Cliquer(first ? Bouton::Calcul : Bouton::Calcul_I);
  std::printf("F %s %s %s -> %s | %s %s %s %s | %s %s %s %s %s\n", first ? "calcul" : "calcul_i",
              shown(f.Edit1).c_str(), shown(f.Edit3).c_str(), erreur ? erreur->c_str() : "-",
              f.Umax.c_str(), f.Umin.c_str(), f.Rmin.c_str(), f.Rmax.c_str(), f.Temps_Heure.c_str(),
              f.P_Rc.c_str(), f.Ic.c_str(), f.Rc.c_str(), f.TypePNP.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: conversions SEED COUNT\n");
    return 2;
  }
  rng.seed(std::strtoull(argv[1], nullptr, 0));
  const long count = std::strtol(argv[2], nullptr, 0);
  ext::reset_unit();
  double nb_accus = 0;
  Formulaire form;
  edge_entries();
  for (long i = 0; i < count; ++i) {
    const char separator = any_separator();
    const std::string text = entry_text(separator);
    entry(text, separator);
    SeparateurDecimal = separator;
    (void)outcome([&] {
      texts(LireNombre(text));
      return std::string();
    });
    texts(any_value());
    scaling(any_value());
    computations(pick(2) ? edge_text(',') : entry_text(','), nb_accus);
    clicks(form);
  }
  return 0;
}
