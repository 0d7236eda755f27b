// Texts quoted in messages, made safe to show on a terminal: a quoted entry
// or command line can neither drive the terminal (escape sequences, a title,
// a cleared screen) nor hide the end of the message (NUL, CR).
//
// TexteVisible keeps valid UTF-8 as it is and writes, in their place:
//   a backslash          -> \\          (so that every escape below is unambiguous)
//   TAB, LF, CR          -> \t \n \r
//   any other C0 control, DEL, a C1 control (U+0080 to U+009F)
//                        -> \xHH of each of its bytes: ESC -> \x1b, NUL -> \x00
//   a byte that is not part of valid UTF-8 -> \xHH: "\xE9t\xC3\xA9" -> "\xe9té"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string TexteVisible(std::string_view octets);

// Length of the valid UTF-8 character that starts at s[i] (1 to 4), 0 when
// the byte there starts none: overlong forms, surrogates and values above
// U+10FFFF are not valid.
std::size_t LongueurUtf8(std::string_view s, std::size_t i);

// The bytes of s[i...] that one unit of TexteVisible covers: a valid
// character, or one byte that is none. A text cut at such a boundary never
// splits a character.
std::size_t LongueurUnite(std::string_view s, std::size_t i);

// A control character of C0 (NUL to US), DEL or C1 (U+0080 to U+009F), given
// as the bytes of one UTF-8 character.
bool EstControle(std::string_view caractere);
