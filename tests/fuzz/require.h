// What a fuzz target does when a property fails: says which, with the input
// that broke it, and aborts, so that libFuzzer keeps the input as a crash and
// a replay of the corpus fails.
//
//   require(text.empty() || text[0] != '+', "no plus sign", text);
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void require(bool holds, const char* property, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n  ", property);
  for (unsigned char c : detail.substr(0, 400)) {
    if (c >= 0x20 && c < 0x7F) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
    }
  }
  std::fprintf(stderr, "%s\n", detail.size() > 400 ? "..." : "");
  std::abort();
}
