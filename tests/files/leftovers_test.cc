#include "files/leftovers.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/app.h"

namespace vx2 {
namespace {

// With the temporary directory in the start directory, the index names of
// odd packet names ("ERRLOG.OUT", "BRIQ_INI.OUT") are those of the
// program's own files, which are no leftovers; without file locking
// nothing tells a leftover from a file in use, so nothing goes.
TEST(RemoveLeftoversTest, KeepsTheProgramsOwnFilesAndNeedsLocks) {
  test::TestApp t;
  t.app.host.sharing = true;
  t.app.host.temp_dir = t.dir.path() + "/";
  t.app.lists.nets.push_back(Network{0, "NET", t.dir.path() + "/", 1});
  for (const char* name : {"ERRLOG.OUT", "BRIQ_INI.OUT", "P1.NET"}) {
    t.app.lists.packs.push_back(PacketEntry{1, name, 100});
  }
  for (const char* name : {"ERRLOG.VX2", "BRIQ_INI.VX2", "P1.VX2"}) {
    t.dir.Write(name, "x");
  }
  t.app.host.sharing = false;
  RemoveLeftovers(t.app);
  EXPECT_TRUE(t.dir.Exists("P1.VX2"));
  t.app.host.sharing = true;
  RemoveLeftovers(t.app);
  EXPECT_FALSE(t.dir.Exists("P1.VX2"));
  EXPECT_TRUE(t.dir.Exists("ERRLOG.VX2"));
  EXPECT_TRUE(t.dir.Exists("BRIQ_INI.VX2"));
}

}  // namespace
}  // namespace vx2
