// The text files of the demo BBS: BRIQ.INI, the region files and the
// subscription lists.
#ifndef VX2_TOOLS_MKDEMO_DEMO_SETTINGS_H_
#define VX2_TOOLS_MKDEMO_DEMO_SETTINGS_H_

#include <string>

namespace vx2::demo {

// BRIQ.INI: the BBS's own sections around a complete [VEXA2] section.
std::string BriqIni();
std::string RegionsDat();
// REGIONS\REGIONS.206.
std::string Regions206();
std::string BriqnetSubs();
std::string FennmarkSubs();

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_SETTINGS_H_
