// A first form of the common error report: it classifies the error and ends
// the program in order for every class but the ignored one. The log file
// and the report texts come with the full error report.
#include "startup/err_log.h"

#include "startup/app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

bool Ignored(int error) {
  switch (error) {
    case 11:
    case 35:
    case 53:
    case 55:
    case 58:
    case 60:
    case 62:
    case 64:
    case 65:
    case 66:
    case 70:
    case 80:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ErrLog(App& app, int error, std::string_view) {
  if (Ignored(error)) return;
  ExitProg(app, false);
}

}  // namespace vx2
