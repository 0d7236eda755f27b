// Standard input, one line at a time, read with read(2) so that every way a
// read can end is told apart: a line, the end of the input, a read that
// failed, and a line too long for the memory the program may take (which
// getline would report as an end of input).
//
//   LecteurLignes lecteur(STDIN_FILENO);
//   std::string_view ligne;
//   while (lecteur.Lire(ligne) == Lecture::Ligne) use(ligne);  // without its LF
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Lecture {
  Ligne,       // a line, the last one maybe without its LF
  Fin,         // the end of the input
  Echec,       // read(2) failed: Erreur() is its errno
  Memoire,     // the line does not fit in memory: LuDeLaLigne() bytes of it were read
  Interrompue  // a signal came while waiting for input (signaux.h)
};

class LecteurLignes {
 public:
  explicit LecteurLignes(int fd) : fd_(fd) {}

  // `ligne` stays valid until the next call.
  Lecture Lire(std::string_view& ligne);

  int Erreur() const { return erreur_; }
  std::size_t LuDeLaLigne() const { return tampon_.size(); }

 private:
  // Reads once more into the buffer.
  Lecture remplir();

  int fd_;
  std::string tampon_;
  std::size_t debut_ = 0;    // where the next line begins in tampon_
  std::size_t cherche_ = 0;  // tampon_ holds no LF between debut_ and here
  int erreur_ = 0;
  bool fin_ = false;
};
