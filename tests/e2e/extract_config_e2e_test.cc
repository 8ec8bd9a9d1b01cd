// Extraction and the configuration editor in a real terminal on the demo
// BBS: an e-mail written to a text file, and a setting changed, written to
// BRIQ.INI and in effect at the next start.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <string>
#include <string_view>

#include "e2e/demo_e2e.h"
#include "e2e/terminal_screen.h"
#include "extractview/extract_expect.h"
#include "fixtures/bytes.h"
#include "fixtures/packet_items.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

// The first item of the demo's P1.NET: an e-mail whose text is the title,
// the author and date lines, and the body.
struct DemoMail {
  uint16_t to_user = 0;
  uint16_t to_node = 0;
  std::string title, author, date, body;
};

DemoMail FirstMail(const std::string& packet) {
  DemoMail m;
  const auto* b = reinterpret_cast<const uint8_t*>(packet.data());
  m.to_node = static_cast<uint16_t>(b[0] | b[1] << 8);
  m.to_user = static_cast<uint16_t>(b[2] | b[3] << 8);
  const int count = static_cast<int16_t>(b[12] | b[13] << 8);
  const int32_t length = static_cast<int32_t>(
      b[18] | b[19] << 8 | b[20] << 16 | static_cast<uint32_t>(b[21]) << 24);
  std::string_view text(packet.data() + 24 + 2 * count,
                        static_cast<size_t>(length));
  auto take = [&](std::string_view end) {
    const size_t at = text.find(end);
    std::string part(text.substr(0, at));
    text.remove_prefix(at + end.size());
    return part;
  };
  m.title = take(std::string_view("\0", 1));
  m.author = take("\r\n");
  m.date = take("\r\n");
  m.body = std::string(text);
  return m;
}

// The visible length of a line: without heart codes, pipe codes and its
// line end.
size_t Visible(std::string_view line) {
  size_t n = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\3' && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == '|' && i + 2 < line.size() &&
               std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
      i += 2;
    } else if (line[i] != '\r' && line[i] != '\n') {
      ++n;
    }
  }
  return n;
}

// The body with every part kept: the optional-line marks off, the centred
// lines centred, and the closing line unless the last line is ANSI.
std::string Extracted(const std::string& body) {
  std::string out;
  bool last_ansi = false;
  size_t at = 0;
  while (at < body.size()) {
    const size_t end = body.find("\r\n", at) + 2;
    std::string line = body.substr(at, end - at);
    at = end;
    last_ansi = line.find("\x1b[") != std::string::npos;
    if (line.size() > 1 && line[0] == '\x04' && std::isdigit(line[1])) {
      line.erase(0, 2);
    }
    if (!last_ansi && line[0] == '\x02') {
      line =
          std::string((81 - Visible(line.substr(1))) / 2, ' ') + line.substr(1);
    }
    out += line;
  }
  return last_ansi ? out : out + "\r\n";
}

class ExtractConfigE2eTest : public DemoE2eTest {
 protected:
  // Starts the program on the demo BBS and loads P1.NET, the first packet.
  void StartOnP1() {
    StartOnTheDemo();
    ASSERT_EQ(screen.Text(9, 36, 6), "P1.NET") << tmux.Screen();
    tmux.Keys("Enter");
    WaitForBrowser();
  }
  void Answer(const std::string& question, const std::string& keys) {
    ASSERT_TRUE(tmux.WaitForText(question)) << tmux.Screen();
    tmux.Type(keys);
  }
};

TEST_F(ExtractConfigE2eTest, AnEmailIsWrittenToAFileByteForByte) {
  const DemoMail mail =
      FirstMail(dir.Read(std::string(demo::kNet1Dir) + "/P1.NET"));
  StartOnP1();
  tmux.Keys("M-e");
  Answer("Extract to: [G]files Dir, [N]et Dir, or [C]ancel?", "g");
  Answer("Write To Filename:", "mail.txt");
  tmux.Keys("Enter");
  // Every setting with its default: yes.
  for (const char* q :
       {"Include message header?", "Include optional lines?",
        "Include BRIQansi / pipe code color?", "Force LF after CR?",
        "Proceed using these settings?"}) {
    Answer(q, "y");
  }
  ASSERT_TRUE(tmux.WaitForText("1 item extracted")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to step through packet"))
      << tmux.Screen();
  ExitFromP1WithoutRewrite();

  const std::string expected =
      Block({Field("Item #", "1 of 52"), Field("Type  ", "2/0 [Email]"),
             Field("To    ", "#" + std::to_string(mail.to_user) + " @" +
                                 std::to_string(mail.to_node) + ".BRIQnet"),
             Field("Title ", mail.title), Field("Author", mail.author),
             Field("Date  ", mail.date)}) +
      Extracted(mail.body);
  ASSERT_TRUE(dir.Exists("GFILES/MAIL.TXT"));
  EXPECT_EQ(dir.Read("GFILES/MAIL.TXT"), expected);
}

TEST_F(ExtractConfigE2eTest,
       ASettingChangedAndWrittenIsInEffectAtTheNextStart) {
  StartOnP1();
  tmux.Keys("F2");
  ASSERT_TRUE(
      tmux.WaitForText("Press key corresponding to field you wish to edit"))
      << tmux.Screen();
  // The cursor bar's foreground becomes yellow.
  tmux.Type("q");
  ASSERT_TRUE(tmux.WaitForText("Cursor Bar Colors")) << tmux.Screen();
  tmux.Type("f");
  Answer("Enter foreground color [range 0-15]", "14");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("[14]")) << tmux.Screen();
  tmux.Escape();
  ASSERT_TRUE(tmux.WaitFor([&](const std::string& s) {
    return s.find("Cursor Bar Colors") == std::string::npos;
  })) << tmux.Screen();
  tmux.Escape();
  Answer("Write settings to BRIQ.INI? [Y/n]", "y");
  Answer("Create a backup [BRIQ_INI.VX2]? [Y/n]", "n");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to step through packet"))
      << tmux.Screen();
  ExitFromP1WithoutRewrite();
  EXPECT_NE(dir.Read("BRIQ.INI").find("    CBAR_FORE          = 14 \r\n"),
            std::string::npos);

  // Started again: the packet list's bar is yellow on light grey.
  TmuxSession again;
  TerminalScreen shown{again};
  ASSERT_TRUE(again.Start(kProgram, dir.path(), 80, 25));
  ASSERT_TRUE(
      again.WaitForText("Use cursor pad keys to select packet", kStartTimeout))
      << again.Screen();
  EXPECT_EQ(shown.Cell(9, 36).fore, 14);
  EXPECT_EQ(shown.Cell(9, 36).back, 7);
  again.Keys("M-x");
  ASSERT_TRUE(again.WaitForText("Are you sure you want to exit to DOS?"))
      << again.Screen();
  again.Type("y");
  ASSERT_TRUE(again.WaitForExit(std::chrono::seconds(20))) << again.Screen();
}

}  // namespace
}  // namespace vx2::test
