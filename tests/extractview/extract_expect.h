// E-mails and posts as the packets hold them, and their extracted text as
// it should read: the header block built line by line from its fields.
#ifndef VX2_TESTS_EXTRACTVIEW_EXTRACT_EXPECT_H_
#define VX2_TESTS_EXTRACTVIEW_EXTRACT_EXPECT_H_

#include <string>
#include <vector>

#include "fixtures/packet_items.h"

namespace vx2::test {

inline constexpr const char* kAuthor = "Sysop #1 @1";
inline constexpr const char* kDate = "Mon Jan 05, 1998 14:07";

// An e-mail (or post) whose text holds the header fields and the body.
inline fixture::Item Mail(const std::string& title, const std::string& body,
                          uint16_t main_type = 2, uint16_t minor_type = 0) {
  fixture::Item item;
  item.main_type = main_type;
  item.minor_type = minor_type;
  item.text =
      title + std::string(1, '\0') + kAuthor + "\r\n" + kDate + "\r\n" + body;
  return item;
}

// The header block of an extracted item, then its empty line.
inline std::string Field(const std::string& label, std::string value) {
  value.resize(66, ' ');
  return "\xBA " + label + " \xB3 " + value + " \xBA\r\n";
}
inline std::string Block(const std::vector<std::string>& fields) {
  std::string out = "\xC9" + std::string(8, '\xCD') + "\xD1" +
                    std::string(68, '\xCD') + "\xBB\r\n";
  for (const std::string& f : fields) out += f;
  out += "\xC8" + std::string(8, '\xCD') + "\xCF" + std::string(68, '\xCD') +
         "\xBC\r\n\r\n";
  return out;
}
// The block of an e-mail from Mail() to user 1 at node 2, item k of n.
inline std::string MailBlock(int k, int n, const std::string& title) {
  return Block({Field("Item #", std::to_string(k) + " of " + std::to_string(n)),
                Field("Type  ", "2/0 [Email]"),
                Field("To    ", "#1 @2.TestNet"), Field("Title ", title),
                Field("Author", kAuthor), Field("Date  ", kDate)});
}

}  // namespace vx2::test

#endif  // VX2_TESTS_EXTRACTVIEW_EXTRACT_EXPECT_H_
