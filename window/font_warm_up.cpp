/*
 * Runs FcInit on a thread that join() or the destructor awaits.
 */
#include "font_warm_up.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
  join();
}

void FontWarmUp::join() {
  if (thread_.joinable()) thread_.join();
}
