// The common error report: every unexpected run-time error ends up here with
// its error number and the name of the operation it happened in.
#ifndef VX2_STARTUP_ERR_LOG_H_
#define VX2_STARTUP_ERR_LOG_H_

#include <string_view>

namespace vx2 {

struct App;

// Logs the error (with /LOG), returns for the ignored class and ends the
// program in order for every other class.
void ErrLog(App& app, int error, std::string_view operation);

}  // namespace vx2

#endif  // VX2_STARTUP_ERR_LOG_H_
