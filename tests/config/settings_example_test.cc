// The example [VEXA2] section installed with the package's documentation
// is what the settings writer writes for the defaults, and the reader
// takes every line of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "check/check_helpers.h"
#include "config/settings_writer.h"
#include "config/settings_reader.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

const std::string kExample =
    std::string(VX2_SOURCE_DIR) + "/packaging/examples/vexa2-section.ini";

TEST(SettingsExampleTest, TheExampleIsTheWritersSectionOfTheDefaults) {
  test::TestApp t;
  WriteINI(t.app, false);
  const std::string written = t.dir.Read("BRIQ.INI");
  // VX2_UPDATE_EXPECTED writes the example anew after a change of the
  // writer.
  if (std::getenv("VX2_UPDATE_EXPECTED") != nullptr) {
    std::ofstream(kExample, std::ios::binary) << written;
  }
  EXPECT_EQ(test::ReadAll(kExample), written);

  test::TestApp reader;
  reader.dir.Write("BRIQ.INI", test::ReadAll(kExample));
  ReadINI(reader.app);
  EXPECT_TRUE(reader.app.ini.section_found);
  EXPECT_EQ(CountOpts(reader.app), SettingsFileState::kOptionCount);
  EXPECT_FALSE(reader.app.ini.bad_line);
}

}  // namespace
}  // namespace vx2
