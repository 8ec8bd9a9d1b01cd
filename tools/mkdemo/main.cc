// vx2mkdemo DIR: writes a sample BBS with two networks and packets of every
// kind into DIR, for trying the viewer out.
#include <ctime>
#include <iostream>

#include "mkdemo/demo_bbs.h"

namespace {

// The time stamps of the BBS count local time.
int64_t LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int64_t>(now) + local.tm_gmtoff;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vx2mkdemo DIR\n"
              << "Writes a demo BBS into DIR (created; an existing DIR must "
                 "be empty or made by vx2mkdemo).\n";
    return 2;
  }
  const vx2::demo::DemoResult result =
      vx2::demo::BuildDemoBbs(argv[1], LocalNow());
  if (!result.ok) {
    std::cerr << "vx2mkdemo: " << result.error << "\n";
    return 1;
  }
  std::cout << "Wrote " << result.files << " files of the demo BBS to "
            << argv[1] << ".\n"
            << "Start the viewer in that directory.\n";
  return 0;
}
