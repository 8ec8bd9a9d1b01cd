// The platform services handed to the program by main() (or by a test).
#ifndef VX2_PLATFORM_PLATFORM_H_
#define VX2_PLATFORM_PLATFORM_H_

#include "platform/cell_screen.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/environment.h"
#include "platform/file_services.h"
#include "platform/key_source.h"
#include "platform/speaker.h"

namespace vx2 {

struct Platform {
  CellScreen& screen;
  Display& display;
  KeySource& keys;
  Clock& clock;
  Speaker& speaker;
  Console& console;
  FileServices& fs;
  Environment& env;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_PLATFORM_H_
