// The full reading of an entry text: every form that LireNombre accepts
// (lire_nombre.h), spaces, any number of digits and any exponent included,
// one digit at a time. LireNombre's common entry reads the usual texts
// itself and leaves the others to this.
//
//   lire_complet(" 4 ")                        -> 4
//   lire_complet("00000000000000000000001,5")   -> 1.5 (',' the separator)
//   lire_complet("123456789012345678901234")   -> the digits accumulated, each step rounded
//   lire_complet("1e5000")                     -> EConvertError
//
// It runs in the caller's floating-point state, which LireNombre has made the
// working one, and reads SeparateurDecimal as it stands.
#pragma once

#include <cstddef>
#include <string_view>

#include "extended.h"

namespace lecture {

// The exponent stops being read once it reaches this.
constexpr int kExposantArret = 500;
// Up to this scale the power of ten is exact and the scaling one operation.
constexpr int kEchelleExacte = 27;
// The first nineteen digits always stay below 2^64: no check needed.
constexpr std::size_t kChiffresSansDebordement = 19;

// The value of the text, or EConvertError quoting it unchanged.
Extended lire_complet(std::string_view texte);

}  // namespace lecture
