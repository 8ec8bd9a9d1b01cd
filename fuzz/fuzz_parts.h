// One fuzz input that carries several files: the parts between breaks.
#ifndef VX2_FUZZ_FUZZ_PARTS_H_
#define VX2_FUZZ_FUZZ_PARTS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx2::fuzz {

// The input cut into `n` parts at each kPartBreak (the last part takes the
// rest, breaks included; missing parts are empty), so that one input can
// carry several files.
inline constexpr std::string_view kPartBreak = "\x1e\x1e\x1e\x1e";

inline std::vector<std::string_view> Parts(std::string_view in, size_t n) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < n) {
    const size_t brk = in.find(kPartBreak);
    if (brk == std::string_view::npos) break;
    parts.push_back(in.substr(0, brk));
    in.remove_prefix(brk + kPartBreak.size());
  }
  parts.push_back(in);
  parts.resize(n);
  return parts;
}

// The parts joined again: what Parts cuts back into them.
inline std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += kPartBreak;
    out += parts[i];
  }
  return out;
}

}  // namespace vx2::fuzz

#endif  // VX2_FUZZ_FUZZ_PARTS_H_
