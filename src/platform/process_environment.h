// The real process environment: getenv and the current directory.
#ifndef VX2_PLATFORM_PROCESS_ENVIRONMENT_H_
#define VX2_PLATFORM_PROCESS_ENVIRONMENT_H_

#include "platform/environment.h"

namespace vx2 {

class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) override;
  // "." when the directory cannot be told (removed under the program).
  std::string CurrentDir() override;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_PROCESS_ENVIRONMENT_H_
