// The process environment: variables and the directory the program was
// started in.
#ifndef VX2_PLATFORM_ENVIRONMENT_H_
#define VX2_PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace vx2 {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) = 0;
  // The current directory, without a trailing "/".
  virtual std::string CurrentDir() = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_ENVIRONMENT_H_
