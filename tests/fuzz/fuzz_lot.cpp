// chargeur-lot's command stream: the input is split into lines at LF, as
// the driver reads them, and each line goes to Lot::Executer.
//
// Properties: a line is refused exactly when it is no command (then nothing
// is answered and the stream stops, as the driver exits 2 there); every
// click is answered with exactly one line of well-formed JSON: an object
// with "erreur" (null or a string) and the eleven texts, in that order, in
// valid UTF-8; the texts it gives are the form's texts byte for byte (raw
// bytes that are no UTF-8 come as \u00XX); an error is one of the three
// the click can raise, a conversion error quoting the entry; after
// "calcul" Edit3 is empty; other commands answer nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extended.h"
#include "lot.h"
#include "require.h"
#include "separateur.h"

namespace {

bool starts_with_word(std::string_view line, std::string_view word) {
  return line == word || (line.size() > word.size() && line.substr(0, word.size()) == word &&
                          line[word.size()] == ' ');
}

// Length of the valid UTF-8 character at s[i], 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t j) {
    return j < s.size() ? static_cast<unsigned char>(s[j]) : 0u;
  };
  const unsigned c = b(i);
  const auto cont = [&](std::size_t j) { return (b(j) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return b(i + 1) >= lo && b(i + 1) <= hi && cont(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return b(i + 1) >= lo && b(i + 1) <= hi && cont(i + 2) && cont(i + 3) ? 4 : 0;
  }
  return 0;
}

// One UTF-8 character that cannot be read as part of a number: no digit, sign,
// exponent letter, space, C0 or C1 control or DEL.
bool is_separator(std::string_view c) {
  if (c.empty() || utf8_length(c, 0) != c.size()) return false;
  const auto b = static_cast<unsigned char>(c[0]);
  if (c.size() == 1)
    return b > ' ' && b != 0x7F && (b < '0' || b > '9') && b != '+' && b != '-' && b != 'E' &&
           b != 'e';
  return !(b == 0xC2 && static_cast<unsigned char>(c[1]) < 0xA0);
}

bool is_command(std::string_view line) {
  if (line.empty() || line[0] == '#') return true;
  if (line == "calcul" || line == "calcul_i") return true;
  if (starts_with_word(line, "edit1") || starts_with_word(line, "edit3")) return true;
  return line.starts_with("separateur ") && is_separator(line.substr(11));
}

// A strict reader of the JSON the driver must write (RFC 8259).
class Json {
 public:
  explicit Json(std::string_view text) : t_(text) {}

  void space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
      ++i_;
  }
  bool take(char c) {
    space();
    if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
    return false;
  }
  bool take_null() {
    space();
    if (t_.substr(i_, 4) != "null") return false;
    i_ += 4;
    return true;
  }
  // A string, decoded to the driver's bytes; nullopt when malformed.
  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (i_ < t_.size()) {
      const unsigned char c = t_[i_];
      if (c == '"') return ++i_, out;
      if (c < 0x20) return std::nullopt;
      if (c == '\\') {
        if (++i_ >= t_.size()) return std::nullopt;
        const char e = t_[i_++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            if (i_ + 4 > t_.size()) return std::nullopt;
            unsigned code = 0;
            for (int k = 0; k < 4; ++k) {
              const char h = t_[i_++];
              const int v = h >= '0' && h <= '9'   ? h - '0'
                            : h >= 'a' && h <= 'f' ? h - 'a' + 10
                            : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                   : -1;
              if (v < 0) return std::nullopt;
              code = code * 16 + v;
            }
            // The driver writes \u00XX for single bytes only.
            if (code > 0xFF) return std::nullopt;
            out += static_cast<char>(code);
            break;
          }
          default:
            return std::nullopt;
        }
        continue;
      }
      const std::size_t n = utf8_length(t_, i_);
      if (n == 0) return std::nullopt;
      out.append(t_.substr(i_, n));
      i_ += n;
    }
    return std::nullopt;
  }
  bool at_end() {
    space();
    return i_ == t_.size();
  }

 private:
  std::string_view t_;
  std::size_t i_ = 0;
};

std::string conversion_message(const std::string& text) {
  std::string m = "'";
  m += text;
  m += "' n'est pas une valeur en virgule flottante correcte.";
  return m;
}

void check_answer(const Lot& lot, bool first_button, const std::string& answer) {
  require(!answer.empty() && answer.back() == '\n' && answer.find('\n') == answer.size() - 1,
          "one line per click", answer);
  Json json(std::string_view(answer).substr(0, answer.size() - 1));
  require(json.take('{'), "an object", answer);
  require(json.string() == "erreur" && json.take(':'), "erreur first", answer);
  std::optional<std::string> erreur;
  if (!json.take_null()) {
    erreur = json.string();
    require(erreur.has_value(), "erreur is null or a string", answer);
  }
  const Formulaire& f = lot.formulaire();
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    require(json.take(','), "the eleven texts follow", answer);
    require(json.string() == texte.nom && json.take(':'), "the texts in their order", answer);
    const std::optional<std::string> value = json.string();
    require(value.has_value(), "each text a string", answer);
    require(*value == f.*texte.membre, "the form's text byte for byte", answer);
  }
  require(json.take('}') && json.at_end(), "nothing after the object", answer);
  if (first_button) require(f.Edit3.empty(), "calcul empties Edit3", answer);
  if (erreur) {
    const bool conversion = *erreur == conversion_message(first_button ? f.Edit1 : f.Edit3);
    const bool overflow = *erreur == "Débordement en virgule flottante.";
    const bool zero_divide = !first_button && *erreur == "Division par zéro en virgule flottante.";
    require(conversion || overflow || zero_divide, "one of the click's errors", answer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ext::reset_unit();
  SeparateurDecimal = '.';
  Lot lot;
  std::string answer;
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;

    answer.clear();
    const bool accepted = lot.Executer(line, answer);
    require(accepted == is_command(line), accepted ? "a bad line accepted" : "a command refused",
            line);
    if (!accepted) {
      require(answer.empty(), "a refused line answers nothing", line);
      return 0;  // the driver stops here with exit code 2
    }
    if (line == "calcul" || line == "calcul_i") {
      check_answer(lot, line == "calcul", answer);
    } else {
      require(answer.empty(), "only clicks answer", line);
      if (line.starts_with("separateur "))
        require(SeparateurDecimal == line.substr(11), "the separator is the character given", line);
    }
  }
  return 0;
}
