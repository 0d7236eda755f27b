// chargeur-lot's own texts, in French: its help, and the parts of the
// messages it writes on standard error when a line, an argument, a read or a
// write fails.
//
//   Aide()                         -> "Usage : chargeur-lot [--help]\n..." with
//                                     the eleven texts' names in answer order
//   CitationDeLigne("bad")         -> "«bad»"
//   CitationDeLigne("\e]0;T\a")    -> "«\x1b]0;T\x07»"   (TexteVisible)
//   CitationDeLigne(5 MB of "x")   -> "(5000000 octets) «xx…»…", the first 80 bytes
//   RaisonSysteme(ENOSPC)          -> "plus de place sur le périphérique"
//   RaisonSysteme(12345)           -> "erreur système 12345"
#pragma once

#include <string>
#include <string_view>

std::string Aide();

// A refused line as the error message quotes it, made visible: whole when it
// is short, otherwise its start (never cutting a character) after its length.
std::string CitationDeLigne(std::string_view ligne);

// Why a read or a write failed, from its errno value.
std::string RaisonSysteme(int erreur);
