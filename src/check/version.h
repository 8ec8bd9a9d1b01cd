// The checker's version: the release of the viewer it is built with.
#ifndef VX2_CHECK_VERSION_H_
#define VX2_CHECK_VERSION_H_

namespace vx2::check {

inline constexpr char kCheckVersion[] = "1.11";

}  // namespace vx2::check

#endif  // VX2_CHECK_VERSION_H_
