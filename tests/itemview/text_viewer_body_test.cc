#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "itemview/text_viewer_parts.h"
#include "support/test_app.h"

namespace vx2::text_viewer {
namespace {

std::vector<std::string> Split(std::string_view body) {
  std::vector<std::string> out;
  BodyLines lines(body);
  std::string_view line;
  while (lines.Next(line)) out.emplace_back(line);
  return out;
}

// Each line ends at CR LF, LF or CR; a line end is never doubled up, the
// last line needs none.
TEST(BodyLinesTest, LineEnds) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string body;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"a\r\rb\n\nc", {"a", "", "b", "", "c"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"mixed\r\nends\nhere\rlast", {"mixed", "ends", "here", "last"}},
      {"only CR at the end\r", {"only CR at the end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.body));
    EXPECT_EQ(Split(c.body), c.lines);
    std::string fido;
    EXPECT_EQ(CountBodyLines(c.body, &fido),
              static_cast<int64_t>(c.lines.size()));
  }
}

// The lines and their count against splitting byte by byte, on texts made
// mostly of line ends, short and long, and on a text with one very long
// line between short ones.
TEST(BodyLinesTest, TheSameLinesAsAByteByByteSplit) {
  auto reference = [](const std::string& body) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < body.size()) {
      size_t end = i;
      while (end < body.size() && body[end] != '\r' && body[end] != '\n') ++end;
      out.push_back(body.substr(i, end - i));
      i = end + 1;
      if (end < body.size() && body[end] == '\r' && i < body.size() &&
          body[i] == '\n') {
        ++i;
      }
    }
    return out;
  };
  std::mt19937 rng(3);
  const std::string pieces[] = {"\r", "\n", "\r\n", "x", "yz", " "};
  for (int round = 0; round < 2000; ++round) {
    std::string body;
    const int n = static_cast<int>(rng() % 20);
    for (int k = 0; k < n; ++k) body += pieces[rng() % std::size(pieces)];
    ASSERT_EQ(Split(body), reference(body)) << ::testing::PrintToString(body);
    std::string fido;
    ASSERT_EQ(CountBodyLines(body, &fido),
              static_cast<int64_t>(reference(body).size()))
        << ::testing::PrintToString(body);
  }
  // Long texts: many line ends of every kind, and one long line.
  std::string many;
  for (int k = 0; k < 20000; ++k) many += pieces[rng() % std::size(pieces)];
  const std::string long_one =
      "a\r\n" + std::string(100000, 'q') + "\nb\rc\r\n";
  for (const std::string& body : {many, long_one}) {
    EXPECT_EQ(Split(body), reference(body));
    std::string fido;
    EXPECT_EQ(CountBodyLines(body, &fido),
              static_cast<int64_t>(reference(body).size()));
  }
}

// The "FidoAddr:" address comes from the first optional line that gives
// it, wherever that line starts; a code 4 inside a line starts none.
TEST(BodyLinesTest, TheFidoAddressOfTheFirstOptionalLineThatGivesIt) {
  const struct {
    std::string body;
    std::string fido;
  } cases[] = {
      {"\x04"
       "1FidoAddr: 1:2/3\r\nbody",
       "1:2/3"},
      {"text\r\n\x04"
       "5fidoaddr:  |0744:55/66",
       "44:55/66"},
      {"text\r\x04"
       "0FIDOADDR:9:9/9\rmore",
       "9:9/9"},
      {"text\n\x04"
       "2FidoAddr:7:1/1\n\x04"
       "3FidoAddr:8:1/1",
       "7:1/1"},
      {"text \x04"
       "1FidoAddr: 1:2/3\r\n",
       ""},  // not at a line start
      {"\x04"
       "xFidoAddr: 1:2/3\r\n",
       ""},  // no level digit
      {"\x04"
       "1Fido: no\r\n\x04"
       "1FidoAddr:2:2/2",
       "2:2/2"},
      {"x\x04"
       "1FidoAddr: 1:2/3",
       ""},  // the second byte, not at a line start
      {"\x04"
       "1Fido",
       ""},  // shorter than the tag
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.body));
    std::string fido = "old";
    CountBodyLines(c.body, &fido);
    EXPECT_EQ(fido, c.fido);
  }
}

// A line that starts with code 2 is centred when it is at most 78 columns
// long without its colour codes, and kept as it is when longer.
TEST(PrepareLineTest, CentredUpToSeventyEightColumns) {
  test::TestApp t;
  const struct {
    std::string raw;
    std::string shown;
  } cases[] = {
      {"\x02" + std::string(78, 'c'), " " + std::string(78, 'c')},
      {"\x02" + std::string(79, 'c'), "\x02" + std::string(79, 'c')},
      {"\x02|14" + std::string(77, 'c'), "  |14" + std::string(77, 'c')},
      {"\x02"
       "abc  \x01 ",
       std::string(37, ' ') + "abc"},
      {"plain  \x01  ", "plain"},
      {"odd ", "odd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.raw));
    std::string buffer;
    std::string_view line;
    EXPECT_EQ(PrepareLine(t.app, c.raw, &buffer, &line), LineKind::kShown);
    EXPECT_EQ(line, c.shown);
  }
}

}  // namespace
}  // namespace vx2::text_viewer
