// The header lines at the start of an item's text, taken apart.
#include <gtest/gtest.h>

#include <string>

#include "itemview/text_viewer_parts.h"

namespace vx2::text_viewer {
namespace {

// Takes the literal as an array to keep the zero bytes inside it, where a plain conversion to
// std::string would stop at the first. N - 1 drops the terminating zero.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

// The default `stored` is a text no case contains, so "STORED" in a result shows that the subtype
// was not found in the text.
HeaderLines Parse(uint32_t main_type, uint32_t minor_type,
                  const std::string& text,
                  const std::string& stored = "STORED") {
  return ParseHeaderLines(main_type, minor_type,
                          static_cast<int32_t>(text.size()), text, stored);
}

TEST(HeaderLinesTest, FieldsAndBodyStartByKind) {
  struct Case {
    const char* name;
    uint32_t main_type, minor_type;
    std::string text;
    std::string recipient, title, sender, date, subtype;
    int64_t body_offset;
  } cases[] = {
      {"post", 3, 12, Bytes("Title\0Ann@4\r\nMon\r\nBody"), "", "Title",
       "Ann@4", "Mon", "12", 18},
      {"e-mail by name", 7, 0, Bytes("Bob\0Hi\0Ann@4\r\nMon\r\nBody"), "Bob",
       "Hi", "Ann@4", "Mon", "Bob", 19},
      {"post by name", 26, 0, Bytes("GEN\0All\0Hi\0Ann@4\nMon\nBody"), "All",
       "Hi", "Ann@4", "Mon", "GEN", 21},
      {"add request with header lines", 18, 0,
       Bytes("RETRO\0\x01Join\0Ann@4\r\nMon\r\n"), "", "Join", "Ann@4", "Mon",
       "RETRO", 24},
      {"line feeds in pairs", 2, 0, Bytes("T\0S@1\n\nD\n\nBody"), "", "T",
       "S@1", "D", "", 10},
      {"a CR left in the date line", 2, 0, Bytes("T\0S@1\r\nD\rx\r\nBody"), "",
       "T", "S@1", "D", "", 12},
      {"no zero byte after the title", 2, 0, "Title only\r\nBody", "", "", "",
       "", "", 0},
      {"no line end after the date", 2, 0, Bytes("T\0S@1\r\nDate"), "", "T",
       "S@1", "", "", 7},
      {"post by name without a zero byte", 26, 0, "GENERAL", "", "", "", "",
       "STORED", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeaderLines h = Parse(c.main_type, c.minor_type, c.text);
    EXPECT_FALSE(h.response);
    EXPECT_EQ(h.recipient, c.recipient);
    EXPECT_EQ(h.title, c.title);
    EXPECT_EQ(h.sender, c.sender);
    EXPECT_EQ(h.date, c.date);
    EXPECT_EQ(h.subtype, c.subtype);
    EXPECT_EQ(h.body_offset, c.body_offset);
  }
}

TEST(HeaderLinesTest, ResponsesAndTheirMessages) {
  // A subtype of type number 0 is given by name: the name, a zero byte, then the code.
  const HeaderLines by_name = Parse(19, 0, Bytes("ABC\0\x02"));
  EXPECT_TRUE(by_name.response);
  EXPECT_EQ(by_name.subtype, "ABC");
  EXPECT_EQ(by_name.response_code, 2);
  EXPECT_EQ(ResponseMessage(19, 2), "You were not subscribed to the sub.");
  // The main type decides what a code means: 2 has a message for type 19 but none for 18.
  EXPECT_EQ(ResponseMessage(18, 2), "[Unknown response code 2]");

  // With a type number the text is the code alone, and the subtype is the number written out.
  const HeaderLines by_number = Parse(18, 12, "\x04");
  EXPECT_EQ(by_number.subtype, "12");
  EXPECT_EQ(by_number.response_code, 4);
  EXPECT_EQ(ResponseMessage(18, 4), "You are already in the sub.");
  EXPECT_EQ(ResponseMessage(19, 4), "[Unknown response code 4]");
  EXPECT_EQ(ResponseMessage(19, 0), "You have been removed from the sub.");
  EXPECT_EQ(ResponseMessage(18, 1), "That sub is not hosted here.");

  // Nine bytes are still a response; ten carry header lines.
  EXPECT_TRUE(Parse(18, 0, Bytes("ABCDEFG\0\x00")).response);
  EXPECT_FALSE(Parse(18, 0, Bytes("ABCDEFGH\0\x00")).response);
  // No zero byte: the subtype the item access read.
  EXPECT_EQ(Parse(18, 0, "\x03").subtype, "STORED");
}

}  // namespace
}  // namespace vx2::text_viewer
