// A packet of e-mails and posts loaded through the pre-scan and a
// general-files directory to extract into.
#ifndef VX2_TESTS_EXTRACTVIEW_EXTRACT_RIG_H_
#define VX2_TESTS_EXTRACTVIEW_EXTRACT_RIG_H_

#include <filesystem>
#include <string>
#include <vector>

#include "extractview/extract.h"
#include "extractview/extract_expect.h"
#include "fixtures/fixtures.h"
#include "select/select_rig.h"

namespace vx2::test {

class ExtractRig : public SelectRig {
 public:
  ExtractRig() {
    App& app = t.app;
    app.host.gfiles_dir = t.dir.File("GFILES") + "/";
    std::filesystem::create_directories(app.host.gfiles_dir);
    app.pkt.net_name = "TestNet";
  }
  void LoadItems(const std::vector<fixture::Item>& items) {
    fixture::Packet p;
    for (const fixture::Item& item : items) p.Add(item);
    Load(p);
    t.app.pkt.dir = t.dir.path() + "/";
    t.app.pkt.file = "P1.NET";
  }
  using SelectRig::Run;
  // The extraction with the keys typed so far; the count it returned, or
  // -1 when the keys ran out first.
  int32_t Run(const ExtractRequest& request) {
    int32_t n = -1;
    SelectRig::Run([&] { n = Extract(t.app, request); });
    return n;
  }
  std::string Out(const std::string& name = "LETTER.TXT") const {
    return t.dir.Read("GFILES/" + name);
  }
  bool OutExists(const std::string& name = "LETTER.TXT") const {
    return std::filesystem::exists(t.dir.File("GFILES/" + name)) ||
           std::filesystem::is_symlink(t.dir.File("GFILES/" + name));
  }
};

}  // namespace vx2::test

#endif  // VX2_TESTS_EXTRACTVIEW_EXTRACT_RIG_H_
