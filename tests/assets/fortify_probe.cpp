// A probe built with the tree's flags beside the programs, for
// check-hardening.sh --fortify-probe: with _FORTIFY_SOURCE its printf
// becomes the checked __printf_chk, which shows the flag at work even when
// the programs themselves call none of the functions the C library checks.
//
//   fortify-probe a b -> prints "3"
#include <cstdio>

int main(int argc, char**) {
  std::printf("%d\n", argc);
  return 0;
}
