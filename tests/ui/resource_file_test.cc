// The screen resource file: the checks at start-up, the lookup of blocks
// and the painting of screen blocks.
#include "ui/resource_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using rescomp::Block;
using rescomp::BlockBytes;
using rescomp::BuildBin;
using rescomp::BuildRaw;
using rescomp::RawEntry;
using rescomp::ScreenPayload;

// Writes small resource files built in memory to a temporary start directory, loads them with
// LoadATable, and checks the index, the exit code, the console lines and the painted cells. The
// fixture turns a ProgramExit into a return value, so accepted and refused files are compared the
// same way. Looking up or painting a named block needs a successful load first, while a payload
// passed directly does not. Painting by name reads the file again, which lets a test change the
// file after loading it.
constexpr int kLoaded = -1;  // LoadATable returned

// Width and height are passed on as given, so the damaged cases can ask for sizes such as 0 or 81
// that the loader must refuse.
Block Screen(const std::string& name, int width, int height,
             const std::string& cells) {
  return {"scr_data_" + name, ScreenPayload(width, height, cells)};
}

// A resource test: an App whose start directory holds the given file and
// that has no installed copy to fall back on.
struct ResourceTest : ::testing::Test {
  ResourceTest() { t.app.gui.installed.clear(); }

  int Load(const std::string& bytes) {
    t.dir.Write("VEXA2GUI.BIN", bytes);
    return LoadOnly();
  }
  // Loads whatever the directories hold at the moment, so a test can call it without writing a
  // file. Only ProgramExit becomes a return value; another exception goes on and fails the test.
  int LoadOnly() {
    try {
      LoadATable(t.app);
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return kLoaded;
  }
  std::string LastLine() const {
    std::vector<std::string> lines = t.console.Lines();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines.empty() ? "" : lines.back();
  }

  test::TestApp t;
};

// The blocks are listed in descending order of name, so an ascending index after loading shows
// that they were sorted.
std::string GoodBin() {
  return BuildBin({Screen("tagged", 3, 1, "|pbOK!"),
                   Screen("itemheader_25", 2, 25, std::string(50, '.')),
                   {"pdm_index", "menus"},
                   {"help_text_pl", "text"}});
}

TEST_F(ResourceTest, LoadsAndSortsAGoodFile) {
  EXPECT_EQ(Load(GoodBin()), kLoaded);
  EXPECT_EQ(t.console.Lines().at(0),
            "\xFE Reading " + t.dir.path() + "/VEXA2GUI.BIN");
  // Four blocks give five entries, because entry 0 is a placeholder with position 0. That is what
  // lets FindBlock return 0 for "not found".
  ASSERT_EQ(t.app.gui.entries.size(), 5u);
  EXPECT_EQ(t.app.gui.entries[0].position, 0);
  // Starts at 2 so that the first pair compared is entries 1 and 2; the placeholder is no part of
  // the order.
  for (size_t i = 2; i < t.app.gui.entries.size(); ++i) {
    EXPECT_LT(t.app.gui.entries[i - 1].name, t.app.gui.entries[i].name);
  }
  EXPECT_NE(FindBlock(t.app, "pdm_index"), 0);
  EXPECT_NE(FindBlock(t.app, "help_text_pl"), 0);
  EXPECT_EQ(FindBlock(t.app, "help_text_xx"), 0);
  EXPECT_EQ(FindBlock(t.app, ""), 0);
}

struct DamagedCase {
  const char* what;
  std::string bytes;
  bool version;  // the " or an incorrect version" form
};

// BuildBin serves where the index is right and the block itself is at fault; BuildRaw takes the
// index and the block bytes separately, so positions and names can contradict each other.
std::vector<DamagedCase> DamagedCases() {
  const std::string sig(rescomp::kSignature);
  // Positions count from 1: 8 bytes of signature and 2 of entry count put the index at 11, and one
  // index entry takes 4 bytes of position and 30 of name. The first block is therefore at 45,
  // which is offset 44.
  const int first = 11 + 34;  // the block after a one-entry index
  // The length of a block includes its width and height bytes, so 15999 cell bytes make 16001. In
  // the case with the missing cells, the cut keeps 45 + 14 = 59 bytes: 44 before the block, 1 + 10
  // for its name, 2 for the length and 2 for the size, which drops just the one cell.
  std::vector<DamagedCase> cases = {
      {"itemheader_25 26 rows high",
       BuildBin({Screen("itemheader_25", 1, 26, std::string(26, 'x'))}), false},
      {"main_43 44 rows high",
       BuildBin({Screen("main_43", 1, 44, std::string(44, 'x'))}), false},
      {"a block of no known kind", BuildBin({{"scrdata_main_25", "x"}}), true},
      {"a menu of another version", BuildBin({{"pdm_list", "x"}}), true},
      {"position 0", BuildRaw({{0, "pdm_index"}}, BlockBytes("pdm_index", "")),
       false},
      {"position past the end",
       BuildRaw({{first + 100, "pdm_index"}}, BlockBytes("pdm_index", "")),
       false},
      {"negative position",
       BuildRaw({{-5, "pdm_index"}}, BlockBytes("pdm_index", "")), false},
      {"name differs from the index",
       BuildRaw({{first, "scr_data_tagged"}},
                BlockBytes("scr_data_tagger", ScreenPayload(1, 1, "x"))),
       false},
      {"block name runs past the end",
       BuildRaw({{first, "pdm_index"}}, "\x1Epdm"), false},
      {"width 0", BuildBin({Screen("x", 0, 1, "x")}), false},
      {"width 81", BuildBin({Screen("x", 81, 1, std::string(81, 'x'))}), false},
      {"height 0", BuildBin({Screen("x", 1, 0, "x")}), false},
      {"height 51", BuildBin({Screen("x", 1, 51, std::string(51, 'x'))}),
       false},
      {"length 0", BuildBin({{"scr_data_x", std::string("\0\0\1\1", 4)}}),
       false},
      {"length 16001", BuildBin({Screen("x", 80, 50, std::string(15999, 'x'))}),
       false},
      {"cells past the end of the file",
       BuildBin({Screen("x", 1, 1, "x")}).substr(0, first + 1 + 10 + 3), false},
      {"negative entry count", sig + "\xFF\xFF", false},
      {"shorter than the header", sig.substr(0, 5), false},
      {"empty file", "", false},
  };
  return cases;
}

TEST_F(ResourceTest, DamagedFilesEndTheProgramWithTheMessage) {
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.what);
    // Each case needs its own App, since the console lines are checked by their number from the
    // start.
    test::TestApp fresh;
    fresh.app.gui.installed.clear();
    fresh.dir.Write("VEXA2GUI.BIN", c.bytes);
    int code = kLoaded;
    try {
      LoadATable(fresh.app);
    } catch (const ProgramExit& e) {
      code = e.code;
    }
    EXPECT_EQ(code, kExitFailure);
    const std::string expected =
        std::string("Error: VEXA2GUI.BIN appears to be corrupt") +
        (c.version ? " or an incorrect version" : "") + "!  Exiting...";
    EXPECT_EQ(fresh.console.Lines().at(1), expected);
  }
}

TEST_F(ResourceTest, TheLimitsThemselvesAreAccepted) {
  // 15998 cell bytes plus width and height are exactly 16000, one less than the refused length.
  // The cell bytes may exceed width times height, as colour codes take bytes but no cells.
  EXPECT_EQ(Load(BuildBin({Screen("main_50", 80, 50, std::string(4000, 'x')),
                           Screen("itemheader_25", 1, 25, std::string(25, 'x')),
                           Screen("big", 80, 50, std::string(15998, 'x')),
                           Screen("name_ending_in_x9", 1, 1, "x"),
                           // Compared without regard to case; found anyway.
                           {"SCR_DATA_UPPER", ScreenPayload(1, 1, "u")}})),
            kLoaded);
  EXPECT_NE(FindBlock(t.app, "scr_data_main_50"), 0);
}

TEST_F(ResourceTest, AMissingFileEndsTheProgramWithCode1) {
  // No file was written and the fixture cleared the installed paths, so the search finds nothing
  // and the message names the start directory.
  EXPECT_EQ(LoadOnly(), 1);
  const std::string path = t.dir.path() + "/VEXA2GUI.BIN";
  EXPECT_EQ(t.console.Lines().at(0), "\xFE Reading " + path);
  EXPECT_EQ(t.console.Lines().at(1),
            "Error: Unable to locate or open " + path + "!");
}

TEST_F(ResourceTest, TheInstalledCopyServesWhenTheStartDirectoryHasNone) {
  test::TempDir share;
  share.Write("VEXA2GUI.BIN", GoodBin());
  // The first path does not exist, so the search has to go on to the second.
  t.app.gui.installed = {t.dir.File("missing/VEXA2GUI.BIN"),
                         share.File("VEXA2GUI.BIN")};
  EXPECT_EQ(LoadOnly(), kLoaded);
  EXPECT_EQ(t.console.Lines().at(0),
            "\xFE Reading " + share.File("VEXA2GUI.BIN"));
  // Painting opens the file again, so this also checks that the path found at loading is the one
  // used later.
  ShowGUI(t.app, 2, 5, "tagged");
  EXPECT_EQ(t.Text(2, 5, 3), "OK!");
}

TEST_F(ResourceTest, TheStartDirectoryComesFirstWhateverTheLetterCase) {
  test::TempDir share;
  // Both files hold a block of the same name and size, so only the painted text tells which one
  // was loaded.
  share.Write("VEXA2GUI.BIN", BuildBin({Screen("tagged", 3, 1, "BAD")}));
  t.app.gui.installed = {share.File("VEXA2GUI.BIN")};
  t.dir.Write("vexa2gui.bin", GoodBin());
  EXPECT_EQ(LoadOnly(), kLoaded);
  ShowGUI(t.app, 1, 1, "tagged");
  EXPECT_EQ(t.Text(1, 1, 3), "OK!");
}

TEST_F(ResourceTest, ColourCodesTakeNoCell) {
  // A code is a bar, a foreground letter and a background letter, counted from a = 0: "|pb" is 15
  // on 1. The first row is filled by X, the four characters of "|zzY" and the three of "|qa", 8
  // cells in all, so Z starts the second row.
  ASSERT_EQ(Load(BuildBin({
                Screen("codes", 8, 2,
                       "|pbX"       // bright white on blue
                       "|zzY"       // not a code: drawn as it stands
                       "|qa"        // q is no foreground: drawn
                       "|PbZ"       // blinking bright white
                       "|aH "       // black on light grey, upper case
                       "|ob\xC9"),  // CP437 box corner, yellow on blue
            })),
            kLoaded);
  ShowGUI(t.app, 3, 10, "codes");
  EXPECT_EQ(t.At(3, 10), (Cell{'X', MakeAttr(15, 1)}));
  EXPECT_EQ(t.Text(3, 11, 4), "|zzY");
  // A sequence that is no code leaves the colours of the last real code in force.
  EXPECT_EQ(t.At(3, 11).attr, MakeAttr(15, 1));
  EXPECT_EQ(t.Text(3, 15, 3), "|qa");
  // An upper-case foreground letter adds 16 for blinking: P is 15 + 16 = 31. For the background,
  // case makes no difference, so H is 7.
  EXPECT_EQ(t.At(4, 10), (Cell{'Z', MakeAttr(31, 1)}));
  EXPECT_EQ(t.At(4, 11), (Cell{' ', MakeAttr(0, 7)}));
  EXPECT_EQ(t.At(4, 12), (Cell{0xC9, MakeAttr(14, 1)}));
  // The cells ran out: the rest of the row is untouched.
  EXPECT_EQ(t.At(4, 13), Cell{});
}

TEST_F(ResourceTest, TransparentCellsLeaveTheCellUnderThem) {
  // The literal is split after \xFF because a C directly behind it would be read as another hex
  // digit.
  ASSERT_EQ(Load(BuildBin({Screen("holes", 3, 1,
                                  "|pbA\xFF"
                                  "C")})),
            kLoaded);
  t.screen.Set(5, 6, Cell{'u', MakeAttr(4, 2)});
  ShowGUI(t.app, 5, 5, "holes");
  EXPECT_EQ(t.At(5, 5), (Cell{'A', MakeAttr(15, 1)}));
  EXPECT_EQ(t.At(5, 6), (Cell{'u', MakeAttr(4, 2)}));
  // The colours set before the hole still hold after it.
  EXPECT_EQ(t.At(5, 7), (Cell{'C', MakeAttr(15, 1)}));
}

TEST_F(ResourceTest, NamesAreFoundWhateverTheirCase) {
  ASSERT_EQ(Load(GoodBin()), kLoaded);
  // The blanks around the name are ignored too. The result is the raw payload, 2 size bytes and 6
  // cell bytes, with the colour code still in it.
  EXPECT_EQ(GetGUI(t.app, "  TaGGed "), std::string("\3\1|pbOK!", 8));
  EXPECT_EQ(FindBlock(t.app, "SCR_DATA_Tagged"),
            FindBlock(t.app, "scr_data_tagged"));
  ShowGUI(t.app, 1, 1, "TAGGED");
  EXPECT_EQ(t.Text(1, 1, 3), "OK!");
  EXPECT_EQ(GetGUI(t.app, "untagged"), "");
}

TEST_F(ResourceTest, APayloadCanBeGivenDirectly) {
  // A leading zero byte marks the argument as a payload instead of a name; width 2, height 1 and
  // the cells follow. The explicit length keeps the string from ending at that zero.
  ShowGUI(t.app, 2, 2, std::string("\0\2\1ab", 5));
  EXPECT_EQ(t.Text(2, 2, 2), "ab");
  ShowGUI(t.app, 3, 2, std::string("\0\2", 2));  // no cells: nothing
  ShowGUI(t.app, 3, 2, std::string(1, '\0'));
  ShowGUI(t.app, 3, 2, "");
  EXPECT_EQ(t.Text(3, 1, 5), "     ");
}

TEST_F(ResourceTest, ABlockPastTheRightEdgeIsCutNotWrapped) {
  // Columns 78 to 80 take a, b and c; d and e are dropped. On the bottom row a wrap could also
  // scroll the screen, which would move "abc" up to row 24.
  ShowGUI(t.app, 25, 78, std::string("\0\5\1abcde", 8));
  EXPECT_EQ(t.Text(25, 78, 3), "abc");
  EXPECT_EQ(t.Text(1, 1, 2), "  ");
  EXPECT_EQ(t.screen.RowText(24), std::string(80, ' '));
}

TEST_F(ResourceTest, AFileCutShortAfterStartUpPaintsWhatItHolds) {
  const std::string bin = BuildBin({Screen("box", 4, 1, "abcd")});
  ASSERT_EQ(Load(bin), kLoaded);
  // The only block ends the file, so two bytes less means that c and d are gone, while the index
  // in memory still describes the whole block.
  t.dir.Write("VEXA2GUI.BIN", bin.substr(0, bin.size() - 2));
  ShowGUI(t.app, 1, 1, "box");
  EXPECT_EQ(t.Text(1, 1, 4), "ab  ");
  t.dir.Write("VEXA2GUI.BIN", std::string());
  EXPECT_EQ(GetGUI(t.app, "box"), "");
}

// Every cut of a good file, and random bytes: the program either loads the
// file or ends with the message; it never crashes or hangs.
TEST_F(ResourceTest, DamagedBytesNeverCrash) {
  const std::string good = GoodBin();
  std::vector<std::string> damaged;
  // Runs from the empty file to one byte short of the whole, so the intact file is not among the
  // cuts.
  for (size_t n = 0; n < good.size(); ++n) damaged.push_back(good.substr(0, n));
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int k = 0; k < 200; ++k) {
    std::string b = good;
    for (int flips = 0; flips < 4; ++flips) {
      b[rng() % b.size()] = static_cast<char>(rng());
    }
    damaged.push_back(b);
    // At least 10 bytes, so that both bytes of the entry count, at offsets 8 and 9, exist to be
    // set below.
    std::string noise(10 + rng() % 300, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    // With the high byte zero, the count is between 0 and 3.
    noise[8] = static_cast<char>(rng() % 4);  // a small entry count
    noise[9] = 0;
    damaged.push_back(noise);
  }
  for (const std::string& bytes : damaged) {
    test::TestApp fresh;
    fresh.app.gui.installed.clear();
    fresh.dir.Write("VEXA2GUI.BIN", bytes);
    try {
      LoadATable(fresh.app);
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, kExitFailure);
      // Stops here if there is no second line, since the next check indexes it.
      ASSERT_GE(fresh.console.Lines().size(), 2u);
      // Only the beginning is compared, because damage may lead to either form of the message.
      EXPECT_TRUE(fresh.console.Lines()[1].starts_with(
          "Error: VEXA2GUI.BIN appears to be corrupt"));
      continue;
    }
    // A file that loaded must also paint without a crash, whatever its damaged bytes say; entry 0
    // is skipped as it stands for no block.
    for (size_t i = 1; i < fresh.app.gui.entries.size(); ++i) {
      const std::string name = fresh.app.gui.entries[i].name;
      // Cuts the name at its first zero byte, then drops the 9 characters of "scr_data_", which
      // ShowGUI takes as understood. substr throws on a name shorter than 9; "pdm_index" has
      // exactly 9 and becomes the empty name, which paints nothing.
      ShowGUI(fresh.app, 1, 1, name.substr(0, name.find('\0')).substr(9));
    }
  }
}

}  // namespace
}  // namespace vx2
