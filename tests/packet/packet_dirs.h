// A BBS on disk for the packet tests: a data directory, networks in
// NETWORKS.DAT with a directory each, and packet files of given sizes.
#ifndef VX2_TESTS_PACKET_PACKET_DIRS_H_
#define VX2_TESTS_PACKET_PACKET_DIRS_H_

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "support/test_app.h"

namespace vx2::test {

// The text padded with blanks (or cut) to a width, as a screen field.
inline std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

class PacketDirs {
 public:
  explicit PacketDirs(TestApp& t) : t_(t) {
    std::filesystem::create_directories(t.dir.File("DATA"));
    t.app.host.data_dir = t.dir.File("DATA") + "/";
    t.app.host.sys_num = 77;
  }

  // A network with its directory (under the test directory) and node.
  std::string AddNetwork(const std::string& name, const std::string& sub,
                         uint16_t node = 1) {
    std::filesystem::create_directories(t_.dir.File(sub));
    fixture::NetworkRecord rec;
    rec.name = name;
    rec.directory = t_.dir.File(sub) + "/";
    rec.node = node;
    nets_.push_back(rec);
    WriteNetworksDat();
    return rec.directory;
  }
  void WriteNetworksDat() {
    fixture::WriteFile(t_.app.host.data_dir + "NETWORKS.DAT",
                       fixture::NetworksDat(nets_));
  }
  // A file of `size` bytes: whole valid items as far as they go.
  void Packet(const std::string& sub, const std::string& name,
              size_t size = 24) {
    fixture::Bytes bytes;
    while (bytes.size() + 24 <= size) {
      fixture::Append(bytes, fixture::Item{}.Encode());
    }
    bytes.resize(size, 0);
    std::filesystem::create_directories(t_.dir.File(sub));
    fixture::WriteFile(t_.dir.File(sub) + "/" + name, bytes);
  }
  // The file names of the packet list, in order.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    const auto& packs = t_.app.lists.packs;
    for (size_t i = 1; i < packs.size(); ++i) out.push_back(packs[i].file);
    return out;
  }

 private:
  TestApp& t_;
  std::vector<fixture::NetworkRecord> nets_;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_PACKET_PACKET_DIRS_H_
