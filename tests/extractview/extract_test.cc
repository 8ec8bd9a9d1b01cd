/*
 * Drives the extraction of packet items into a text file with scripted keys and compares the
 * returned count, the message on screen row 1 and the bytes of the file with what the answers ask
 * for. A test sets the SAFETY option, loads its items, puts any earlier file, link or fault in
 * place and queues its keys before Run(), because Run() has only the keys typed so far. A count of
 * 0 means that the extraction ended by itself with nothing counted, while -1 means that it still
 * wanted a key. Expected files are put together from the same titles and bodies that built the
 * items, so both sides must change together.
 */
#include "extractview/extract.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "extractview/extract_rig.h"
#include "platform/error_numbers.h"
#include "select/search_criteria.h"
#include "selectview/search_form.h"
#include "support/small_file_system.h"

namespace vx2::test {
namespace {

using fixture::Item;
using Items = std::vector<Item>;

// Typed at "Write To Filename:" after choosing the general-files directory.
const std::string kToLetter = "gLETTER.TXT\r";
// Stands for an absent file in the expected strings, so that a file left behind empty does not
// pass for no file.
const std::string kNoFile = "(no file)";

// The title is fixed to "Hello"; the user and node show up in the To field of the header block.
Item MailTo(uint16_t user, uint16_t node, const std::string& body) {
  Item item = Mail("Hello", body);
  item.to_user = user;
  item.to_node = node;
  return item;
}

// Items count from 1, and each title and body carries its number, so the output shows which items
// were taken and in what order.
Items Numbered(int n) {
  Items items;
  for (int k = 1; k <= n; ++k) {
    items.push_back(Mail("Item " + std::to_string(k),
                         "Text " + std::to_string(k) + "\r\n"));
  }
  return items;
}

// What item k of Numbered(n) reads as once extracted: header block, body, then one empty line. n
// is the size of the packet, not the number of items extracted, so item 10 of a packet of 12 reads
// "10 of 12" even in a range of six.
std::string NumberedOut(int k, int n) {
  return MailBlock(k, n, "Item " + std::to_string(k)) + "Text " +
         std::to_string(k) + "\r\n\r\n";
}

// One run in a rig of its own: the items loaded, the keys typed and the whole result.
struct FileCase {
  const char* name;
  // When false, the settings questions are not asked and the keys go straight from the file name
  // to the range, if there is one.
  bool safety;
  Items items;
  ExtractRequest request;
  std::string keys;
  std::string expected;  // the whole file, or kNoFile
  // What Extract() must return. Items passed over do not count.
  int32_t count;
};

// With SAFETY on the settings are answered in order: header, optional
// lines, colour codes, forced LF, (deleted items,) proceed.
TEST(ExtractTest, TheFileReadsAsTheAnswersAsk) {
  // Shared by the rows whose single item is titled "Hello" once its colour codes are gone; the row
  // with codes in its title checks that they are removed there too.
  const std::string hello = MailBlock(1, 1, "Hello");
  // A single item has five settings, since the question about deleted items comes only with a
  // range. "nyyny" thus reads: no header, optional lines yes, colour codes yes, forced LF no,
  // proceed. In a range, ESC empties the answer already filled in, so ESC "10" return ESC "5"
  // return replaces the defaults and runs from 10 down to 5.
  const FileCase cases[] = {
      {"an e-mail to user 1 at node 1234",
       false,
       {MailTo(1, 1234, "Body\r\n")},
       ExtractRequest::Item(1),
       kToLetter,
       Block({Field("Item #", "1 of 1"), Field("Type  ", "2/0 [Email]"),
              Field("To    ", "#1 @1234.TestNet"), Field("Title ", "Hello"),
              Field("Author", kAuthor), Field("Date  ", kDate)}) +
           "Body\r\n\r\n",
       1},
      {"no header: title, author and date nowhere",
       true,
       {Mail("Hello", "Body\r\n")},
       ExtractRequest::Item(1),
       kToLetter + "nyyyy",
       "Body\r\n\r\n",
       1},
      {"CR-only lines with LF forced",
       true,
       {Mail("Hello", "One\rTwo\r")},
       ExtractRequest::Item(1),
       kToLetter + "nyyyy",
       "One\r\nTwo\r\n\r\n",
       1},
      {"CR-only lines kept",
       true,
       {Mail("Hello", "One\rTwo\r")},
       ExtractRequest::Item(1),
       kToLetter + "nyyny",
       "One\rTwo\r\r\n",
       1},
      {"an optional line included",
       true,
       {Mail("Hello",
             "\x04"
             "1FidoAddr: 1:2/3\r\nText\r\n")},
       ExtractRequest::Item(1),
       kToLetter + "nyyyy",
       "FidoAddr: 1:2/3\r\nText\r\n\r\n",
       1},
      {"an optional line left out",
       true,
       {Mail("Hello",
             "\x04"
             "1FidoAddr: 1:2/3\r\nText\r\n")},
       ExtractRequest::Item(1),
       kToLetter + "nnyyy",
       "Text\r\n\r\n",
       1},
      {"the centred HELLO",
       false,
       {Mail("Hello", "\x02HELLO\r\n")},
       ExtractRequest::Item(1),
       kToLetter,
       hello + std::string(38, ' ') + "HELLO\r\n\r\n",
       1},
      {"colour codes removed, a code 1 before CR dropped",
       true,
       {Mail("|14Hel\x03"
             "2lo",
             "|14Yel\x03"
             "1low|99 \x01\r\n")},
       ExtractRequest::Item(1),
       kToLetter + "yynyy",
       hello + "Yellow|99 \r\n\r\n",
       1},
      {"colour codes kept",
       true,
       {Mail("Hello", "|14Yellow\r\n")},
       ExtractRequest::Item(1),
       kToLetter + "nyyyy",
       "|14Yellow\r\n\r\n",
       1},
      {"an ANSI line is kept as it is, without the closing line",
       true,
       {Mail("Hello", "\x1b[1;33m|14Hi\x01\r\n")},
       ExtractRequest::Item(1),
       kToLetter + "nynyy",
       "\x1b[1;33m|14Hi\x01\r\n",
       1},
      {"a range from 10 to 5, downwards", false, Numbered(12),
       ExtractRequest::Range(false, false),
       kToLetter + "\x1b"
                   "10\r\x1b"
                   "5\r",
       NumberedOut(10, 12) + NumberedOut(9, 12) + NumberedOut(8, 12) +
           NumberedOut(7, 12) + NumberedOut(6, 12) + NumberedOut(5, 12),
       6},
      {"a summary row of main type 3 takes the posts of its minor type",
       false,
       {Mail("A", "a\r\n", 3, 12), Mail("B", "b\r\n", 3, 13),
        Mail("C", "c\r\n"), Mail("D", "d\r\n", 3, 12)},
       ExtractRequest::OfType(3, 12, "     12"),
       kToLetter,
       Block({Field("Item #", "1 of 4"),
              Field("Type  ", "3/12 [Post (SubType 12)]"), Field("Title ", "A"),
              Field("Author", kAuthor), Field("Date  ", kDate)}) +
           "a\r\n\r\n" +
           Block({Field("Item #", "4 of 4"),
                  Field("Type  ", "3/12 [Post (SubType 12)]"),
                  Field("Title ", "D"), Field("Author", kAuthor),
                  Field("Date  ", kDate)}) +
           "d\r\n\r\n",
       2},
      {"an e-mail by name shows its recipient",
       false,
       {[] {
         // The block below shows type 7 as an e-mail by name, whose recipient comes from the text
         // instead of to_user.
         Item item = Mail("Hi", "x\r\n", 7);
         // The name stands before the title and ends with its own zero byte. Its colour code "|07"
         // must not reach the To field, which reads "Jo Smith".
         item.text = std::string("Jo Smith|07") + '\0' + item.text;
         return item;
       }()},
       ExtractRequest::Item(1),
       kToLetter,
       Block({Field("Item #", "1 of 1"), Field("Type  ", "7/0 [Email By Name]"),
              Field("To    ", "Jo Smith"), Field("Title ", "Hi"),
              Field("Author", kAuthor), Field("Date  ", kDate)}) +
           "x\r\n\r\n",
       1},
      {"other types, other methods, no text and unformatted texts are "
       "passed over",
       false,
       {[] {
          // An item with an empty text has nothing to write.
          Item item = Mail("E", "");
          item.text.clear();
          return item;
        }(),
        [] {
          // Main type 28 is not extracted; other tests use it as well to get an item that yields
          // nothing.
          Item item = Mail("A", "a\r\n");
          item.main_type = 28;
          return item;
        }(),
        [] {
          // The type would do here; the method alone rules the item out.
          Item item = Mail("B", "b\r\n");
          item.method = 1;
          return item;
        }(),
        [] {
          // Without a zero byte the title has no end, so the text cannot be split into header
          // fields and body. Of the five items only the last is written, and it keeps its place in
          // the packet: "5 of 5".
          Item item = Mail("C", "c\r\n");
          item.text = "no zero byte anywhere";
          return item;
        }(),
        Mail("D", "d\r\n")},
       ExtractRequest::Range(false, false),
       kToLetter + "\r\r",
       Block({Field("Item #", "5 of 5"), Field("Type  ", "2/0 [Email]"),
              Field("To    ", "#1 @2.TestNet"), Field("Title ", "D"),
              Field("Author", kAuthor), Field("Date  ", kDate)}) +
           "d\r\n\r\n",
       1},
      {"0 items into a new file leave no file",
       false,
       {[] {
         // The only item is of a type that is passed over, so the new name must not be left behind
         // as an empty file.
         Item item = Mail("A", "a\r\n");
         item.main_type = 28;
         return item;
       }()},
       ExtractRequest::Item(1),
       kToLetter,
       kNoFile,
       0},
  };
  // A fresh rig for each row keeps files, keys and settings of one row out of the next.
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExtractRig r;
    r.t.app.set.safety = c.safety;
    r.LoadItems(c.items);
    r.Type(c.keys);
    EXPECT_EQ(r.Run(c.request), c.count);
    EXPECT_EQ(r.OutExists() ? r.Out() : kNoFile, c.expected);
    // No key may be left over. With the -1 that Run() gives when keys run short, this ties each
    // row to the exact number of questions asked.
    EXPECT_EQ(r.t.keys.Pending(), 0u);
  }
}

// The answers with SAFETY on, one question each, in the order asked.
TEST(ExtractTest, TheQuestionsComeInOrderWithTheirDefaults) {
  ExtractRig r;
  r.LoadItems(Numbered(3));
  std::vector<std::string> asked;
  // Runs before each key is taken and notes row 1 as it stands then. The list therefore also holds
  // the half-typed file name, one entry per letter.
  r.t.keys.before_key = [&](const std::string&) { asked.push_back(r.Line(1)); };
  r.Type("g");
  r.Type("LETTER.TXT\r");
  r.Type("\r\r\r\r\r\r");  // the settings, each with its default
  r.Type("\r\r");          // from item 1 to item 3
  r.Type("\r");            // confirm each item: no
  EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 3);
  // Each question in turn on the screen when its answer was typed.
  const std::vector<std::string> questions = {
      "Extract to: [G]files Dir, [N]et Dir, or [C]ancel?",
      "Write To Filename:",
      "Write To Filename: LETTER.TXT",
      "Include message header? [Y/n]",
      "Include optional lines? [Y/n]",
      "Include BRIQansi / pipe code color? [Y/n]",
      "Force LF after CR? [Y/n]",
      "Include deleted items? [Y/n]",
      "Proceed using these settings? [Y/n]",
      "Extract from item [1-3]: 1",
      "Extract to item [1-3]: 3",
      "Confirm each item? [y/N]",
  };
  // The search goes on from the last match, so the questions must appear in this order while other
  // rows may lie between them. A question that is not found leaves the iterator at the end, and
  // all later ones then fail too.
  auto at = asked.begin();
  for (const std::string& q : questions) {
    at = std::find(at, asked.end(), q);
    EXPECT_NE(at, asked.end()) << q;
  }
  EXPECT_EQ(r.Out(), NumberedOut(1, 3) + NumberedOut(2, 3) + NumberedOut(3, 3));
}

// Names the 8.3 form would change, that name no file, or that are the
// loaded packet's own, are refused before anything is opened.
TEST(ExtractTest, InvalidNamesAreRefusedAndLetterTxtIsTaken) {
  struct NameCase {
    const char* typed;
    // Whether the name is accepted; a name without an extension, such as "letter", is.
    bool taken;
  };
  const NameCase cases[] = {
      {"NOTES.TEXT", false}, {".", false},      {"..", false},
      {"../ETC", false},     {"P1.NET", false}, {"p1.net", false},
      {"LETTER.TXT", true},  {"letter", true},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ExtractRig r;
    r.t.app.set.safety = false;
    r.LoadItems(Numbered(1));
    // The packet as it is before the run, to compare with at the end, since two of the names are
    // the packet's own in different case.
    const std::string before = r.t.dir.Read("P1.NET");
    r.Type("g" + std::string(c.typed) + "\r");
    EXPECT_EQ(r.Run(ExtractRequest::Item(1)), c.taken ? 1 : 0);
    if (!c.taken) {
      EXPECT_EQ(r.Line(1), "Error: Invalid filename!");
    }
    // The whole directory is listed instead of one name looked up, so a file made under a
    // shortened form, such as NOTES.TEX for NOTES.TEXT, would be noticed.
    std::vector<std::string> files;
    for (const auto& e :
         std::filesystem::directory_iterator(r.t.dir.File("GFILES"))) {
      files.push_back(e.path().filename().string());
    }
    EXPECT_EQ(files.size(), c.taken ? 1u : 0u);
    EXPECT_EQ(r.t.dir.Read("P1.NET"), before);
  }
}

// The network's directory is the other choice; any other key but C and
// ESC sounds the low tone and the question waits.
TEST(ExtractTest, TheNetworkDirectoryAndRefusedKeys) {
  ExtractRig r;
  r.t.app.set.safety = false;
  r.LoadItems(Numbered(1));
  Network net;
  net.dir = r.t.dir.File("NET1") + "/";
  std::filesystem::create_directories(net.dir);
  // The first network has no directory and cur_net picks the second, so the file lands in NET1
  // only if the current network is the one used.
  r.t.app.lists.nets = {Network{}, net};
  r.t.app.lists.cur_net = 1;
  // "x" is no answer and gives the one low tone counted below; "n" then chooses the network's
  // directory.
  r.Type("xnOUT.TXT\r");
  EXPECT_EQ(r.Run(ExtractRequest::Item(1)), 1);
  EXPECT_EQ(r.LoTones(), 1);
  EXPECT_EQ(r.t.dir.Read("NET1/OUT.TXT"), NumberedOut(1, 1));
}

// A file whose first 24 bytes pass as a packet item, or that starts with
// two words of 65534, is neither appended to nor overwritten.
TEST(ExtractTest, AFileThatLooksLikeAPacketIsNeverTouched) {
  // A real item is encoded and only its first 24 bytes are kept. As many "x" as its text is long
  // follow, so the file still has the length that the header describes. The other file is 4 bytes
  // of the two words and 20 zeros, 24 in all.
  Item valid = Mail("X", "x\r\n");
  fixture::Bytes header = valid.Encode();
  std::string item_bytes(header.begin(), header.end());
  const std::string packets[] = {
      item_bytes.substr(0, 24) + std::string(valid.text.size(), 'x'),
      std::string("\xFE\xFF\xFE\xFF") + std::string(20, '\0'),
  };
  for (const std::string& bytes : packets) {
    for (const char* how : {"a", "o"}) {
      SCOPED_TRACE(how);
      ExtractRig r;
      r.t.app.set.safety = false;
      r.LoadItems(Numbered(1));
      r.t.dir.Write("GFILES/LETTER.TXT", bytes);
      // The file exists, so a or o answers the append or overwrite question.
      r.Type(kToLetter + how);
      EXPECT_EQ(r.Run(ExtractRequest::Item(1)), 0);
      EXPECT_EQ(r.Line(1),
                "Error: Output file appears to be a net packet.  Can't "
                "extract!");
      EXPECT_EQ(r.Out(), bytes);
    }
  }
}

// Append adds after the old text; overwrite replaces it; an overwrite that
// finds nothing to write leaves the old file as it was, and so does an
// append of nothing.
TEST(ExtractTest, AppendOverwriteAndNothingToWrite) {
  struct ExistingCase {
    const char* how;
    // Whether the packet holds an item that can be extracted.
    bool anything;
    std::string expected;
  };
  const ExistingCase cases[] = {
      {"a", true, "old\r\n" + NumberedOut(1, 1)},
      {"o", true, NumberedOut(1, 1)},
      {"a", false, "old\r\n"},
      {"o", false, "old\r\n"},
  };
  for (const ExistingCase& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.anything ? " one item" : " none"));
    ExtractRig r;
    r.t.app.set.safety = false;
    Items items = Numbered(1);
    // Type 28 is passed over, which leaves nothing to write.
    if (!c.anything) items[0].main_type = 28;
    r.LoadItems(items);
    // The old file has a lower-case name while the keys type it in capitals: the existing file
    // must be found without regard to case and used under the name it has.
    r.t.dir.Write("GFILES/letter.txt", "old\r\n");
    r.Type(kToLetter + c.how);
    EXPECT_EQ(r.Run(ExtractRequest::Item(1)), c.anything ? 1 : 0);
    EXPECT_EQ(r.Out("letter.txt"), c.expected);
    EXPECT_FALSE(r.OutExists("LETTER.TXT"));  // no second file of the name
  }
}

// Cancelling at any question leaves an existing file exactly as it was
// and leaves no new file behind.
TEST(ExtractTest, CancellingAtAnyQuestionChangesNoFile) {
  struct CancelCase {
    const char* name;
    std::string keys;  // after the file name, for an existing file
  };
  const CancelCase cases[] = {
      {"destination", "\x1b"},
      {"destination C", "c"},
      {"empty name", "g\r"},
      {"file exists: C", kToLetter + "c"},
      {"file exists: ESC", kToLetter + "\x1b"},
      {"proceed: no", kToLetter + "o" + "yyyyyn"},
      {"range from: empty", kToLetter + "o" + "yyyyyy" + "\x1b\r"},
      {"range to: empty", kToLetter + "o" + "yyyyyy" + "\r\x1b\r"},
  };
  // Each case runs with a file in place and without one. SAFETY is left as the rig has it, and the
  // settings questions are asked.
  for (const bool exists : {true, false}) {
    for (const CancelCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (exists ? " (existing)" : " (new)"));
      ExtractRig r;
      r.LoadItems(Numbered(3));
      if (exists) r.t.dir.Write("GFILES/LETTER.TXT", "keep me");
      std::string keys = c.keys;
      // A new file has no append/overwrite question.
      if (!exists && keys.size() > kToLetter.size() &&
          keys.compare(0, kToLetter.size(), kToLetter) == 0) {
        // The cases that cancel at the append or overwrite question itself have no counterpart for
        // a new file and are left out.
        if (keys[kToLetter.size()] != 'o') continue;
        // Drops the "o" alone: the name followed by "oyyyyyn" becomes the name followed by
        // "yyyyyn", and the run still cancels at the same question.
        keys.erase(kToLetter.size(), 1);
      }
      r.Type(keys);
      EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 0);
      EXPECT_EQ(r.OutExists() ? r.Out() : kNoFile,
                exists ? "keep me" : kNoFile);
      // The last key must be the one that cancels; a run that gave up at an earlier question would
      // leave keys pending.
      EXPECT_EQ(r.t.keys.Pending(), 0u);
    }
  }
}

// A new file that cannot be created: the message, and nothing counts.
TEST(ExtractTest, ANewFileThatCannotBeCreatedExtractsNothing) {
  ExtractRig r;
  r.t.app.set.safety = false;
  r.LoadItems(Numbered(2));
  // The fault is tied to the file name and has to be in place before Run().
  r.t.files.FailOpen("LETTER.TXT", err::kPathNotFound);
  // With SAFETY off a range asks only for its two ends; the two returns accept the first and the
  // last item.
  r.Type(kToLetter + "\r\r");
  EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 0);
  EXPECT_EQ(r.Line(1), "Error: Unable to open file for output!");
  EXPECT_FALSE(r.OutExists());
}

// An overwrite that writes more than one block of the file keeps them all.
TEST(ExtractTest, AnOverwriteOfManyBlocksKeepsThemAll) {
  ExtractRig r;
  r.t.app.set.safety = false;
  Items items;
  std::string all;
  for (int k = 1; k <= 150; ++k) {
    // The letter changes from item to item, so a block lost, doubled or out of order would show in
    // the comparison.
    const std::string body(3000, static_cast<char>('a' + k % 26));
    items.push_back(Mail("Big", body + "\r\n"));
    all += MailBlock(k, 150, "Big") + body + "\r\n\r\n";
  }
  r.LoadItems(items);
  r.t.dir.Write("GFILES/LETTER.TXT", "old");
  r.Type(kToLetter + "o\r\r");
  EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 150);
  // Guards the test's own premise. Each item gives 650 bytes of header block, 3000 of body and 4
  // of line ends, so 150 items make 548100 bytes, more than the 524288 asked for here. Shorter
  // bodies or fewer items would no longer reach a third block.
  ASSERT_GT(all.size(), 2u << 18);  // more than two blocks of the writer
  EXPECT_EQ(r.Out(), all);
}

// A symbolic link planted at the output name is never followed, for
// append or overwrite, whether or not its target exists.
TEST(ExtractTest, ALinkAtTheOutputNameIsRefused) {
  // VICTIM exists and must keep its text; NOWHERE does not exist and must not come into being
  // through the link.
  for (const char* target : {"VICTIM", "NOWHERE"}) {
    for (const char* how : {"a", "o"}) {
      SCOPED_TRACE(std::string(target) + " " + how);
      ExtractRig r;
      r.t.app.set.safety = false;
      r.t.FullScreen();
      r.LoadItems(Numbered(1));
      r.t.dir.Write("VICTIM", "precious");
      ASSERT_EQ(::symlink(r.t.dir.File(target).c_str(),
                          r.t.dir.File("GFILES/LETTER.TXT").c_str()),
                0);
      r.Type(kToLetter + how);
      EXPECT_EQ(r.Run(ExtractRequest::Item(1)), 0);
      EXPECT_EQ(r.Line(1), "Error: Unable to open file for output!");
      EXPECT_EQ(r.t.dir.Read("VICTIM"), "precious");
      // Opening a dangling link to create a file would make its target, which the check on VICTIM
      // cannot show.
      EXPECT_FALSE(r.t.dir.Exists("NOWHERE"));
    }
  }
}

// The loaded packet's item index reached under another name is the
// program's own file, never written to.
TEST(ExtractTest, TheItemIndexUnderAnotherNameIsRefused) {
  ExtractRig r;
  r.t.app.set.safety = false;
  r.LoadItems(Numbered(2));
  const std::string index = r.t.dir.File("P1.VX2");
  // Loading the packet must have left the index on disk; without it there would be nothing to link
  // to.
  ASSERT_TRUE(std::filesystem::exists(index));
  const std::string before = r.t.dir.Read("P1.VX2");
  // A hard link is the same file under a second name, with no link to detect and a name that looks
  // harmless. Only the identity of the file gives it away, not a comparison of names.
  ASSERT_EQ(::link(index.c_str(), r.t.dir.File("GFILES/LETTER.TXT").c_str()),
            0);
  r.Type(kToLetter + "o");
  EXPECT_EQ(r.Run(ExtractRequest::Item(1)), 0);
  EXPECT_EQ(r.Line(1), "Error: Invalid filename!");
  EXPECT_EQ(r.t.dir.Read("P1.VX2"), before);
}

// A text that forced line feeds make longer than 32767 characters is
// written whole.
TEST(ExtractTest, ALongTextIsExtractedWhole) {
  std::string body;
  // 15000 times 2 bytes is 30000, still under 32767; the forced line feeds bring the lines to
  // 45000, past it. The limit is thus crossed during the extraction and not by the stored text.
  for (int i = 0; i < 15000; ++i) body += "a\r";
  ExtractRig r;
  r.t.app.set.safety = false;
  r.LoadItems({Mail("Long", body)});
  r.Type(kToLetter);
  EXPECT_EQ(r.Run(ExtractRequest::Item(1)), 1);
  std::string lines;
  for (int i = 0; i < 15000; ++i) lines += "a\r\n";
  EXPECT_EQ(r.Out(), MailBlock(1, 1, "Long") + lines + "\r\n");
}

// The label in the header block takes the subtype from the bytes after an
// item's destination list, as the viewer's label does.
TEST(ExtractTest, TheLabelReadsTheSubtypeAfterTheDestinationList) {
  Item by_name = Mail("Sub", "s\r\n", 26);
  // For this type the subtype is a name at the front of the text, before the title, and ends with
  // a zero byte.
  by_name.text = std::string("ARTS") + '\0' + by_name.text;
  // The destination list goes ahead of the text, so a label read from the very start of the item's
  // data would show list bytes instead of ARTS.
  by_name.To({3, 4});
  Item post = Mail("Post", "p\r\n", 3, 12);
  // The plain post has a list too, but its label takes the number 12 from the minor type.
  post.To({5});
  ExtractRig r;
  r.t.app.set.safety = false;
  r.LoadItems({by_name, post});
  r.Type(kToLetter +
         "\x1b"
         "1\r\x1b"
         "2\r");
  // Stops here on a wrong count, as the searches in the output would then say little.
  ASSERT_EQ(r.Run(ExtractRequest::Range(false, false)), 2);
  const std::string out = r.Out();
  EXPECT_NE(out.find(Field("Type  ", "26/0 [Post By Name (SubType ARTS)]")),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(Field("Type  ", "3/12 [Post (SubType 12)]")),
            std::string::npos)
      << out;
}

// The filters of a range: the tag mark, the search mark with it, the
// search form alone; deleted items only when asked for.
TEST(ExtractTest, RangeFiltersAndDeletedItems) {
  struct FilterCase {
    const char* name;
    bool matching, tagged;
    std::string deleted_answer;
    std::vector<int> expected;
  };
  // Items 1, 2 and 4 are tagged, 2 and 3 are hits, 2 and 5 are deleted, and 4, 5 and 6 match the
  // form. With both filters on, the hit mark alone decides: item 3 is taken though it has no tag,
  // and item 4 is not although it is tagged and matches the form. With matching alone the form is
  // applied afresh, so the hit marks play no part.
  const FilterCase cases[] = {
      {"tagged", false, true, "y", {1, 2, 4}},
      {"tagged and matching: the hits", true, true, "y", {2, 3}},
      {"matching the form now", true, false, "y", {4, 5, 6}},
      {"all", false, false, "y", {1, 2, 3, 4, 5, 6}},
      {"all but the deleted", false, false, "n", {1, 3, 4, 6}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExtractRig r;
    Items items = Numbered(6);
    for (int k : {4, 5, 6}) items[k - 1].main_type = 3;  // posts match
    for (int k : {4, 5, 6}) items[k - 1].minor_type = 1;
    r.LoadItems(items);
    App& app = r.t.app;
    // The marks belong to the items of the loaded packet, so they are set after LoadItems().
    for (int k : {1, 2, 4}) SetTag(app, k, kFlagTagged, TagMode::kSet);
    for (int k : {2, 3}) SetTag(app, k, kFlagHit, TagMode::kSet);
    for (int k : {2, 5}) SetTag(app, k, kFlagDeleted, TagMode::kSet);
    // Field A of the form is the main type; with 3 it matches the posts 4 to 6.
    ApplyFieldEntry(app.search, 'A', "3");
    // Header, optional lines, colours and forced LF, then the answer about deleted items, then
    // proceed. The three returns accept both ends of the range and the default "no" to confirming
    // each item.
    r.Type(kToLetter + "yyyy" + c.deleted_answer + "y\r\r\r");
    std::vector<int> got;
    const int32_t n = r.Run(ExtractRequest::Range(c.matching, c.tagged));
    const std::string out = r.OutExists() ? r.Out() : "";
    for (int k = 1; k <= 6; ++k) {
      // Looks for the bodies, because the posts have a different header block from the e-mails.
      // The titles say "Item", so they cannot match by mistake.
      if (out.find("Text " + std::to_string(k) + "\r\n") != std::string::npos) {
        got.push_back(k);
      }
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(n, static_cast<int32_t>(c.expected.size()));
  }
}

// Confirming each item shows it and asks; no passes it over.
TEST(ExtractTest, ConfirmEachItemAsksPerItem) {
  ExtractRig r;
  r.LoadItems(Numbered(3));
  // Six settings, the two ends of the range as offered, then "y" to confirming each item.
  r.Type(kToLetter + "yyyyyy" + "\r\r" + "y");
  r.Type("yny");  // items 1, 2, 3
  EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 2);
  // Item 2 is left out, yet the others keep their numbers in the packet, 1 and 3 of 3.
  EXPECT_EQ(r.Out(), NumberedOut(1, 3) + NumberedOut(3, 3));
}

// A full disk: the file keeps what reached it, the message says so and
// nothing counts as extracted.
TEST(ExtractTest, ADiskFullAtTheFileLayerKeepsWhatWasWritten) {
  ExtractRig r;
  r.t.app.set.safety = false;
  r.LoadItems(Numbered(3));
  // 500 bytes end inside the first item's header block, which is 650 long. The cut may thus fall
  // in the middle of an item, and what was written is kept to the byte.
  r.t.files.DiskFullAfter(500);
  r.Type(kToLetter + "\r\r");
  EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 0);
  EXPECT_EQ(r.Line(1), "Error: Disk is full!  Can't continue extract!");
  const std::string all =
      NumberedOut(1, 3) + NumberedOut(2, 3) + NumberedOut(3, 3);
  EXPECT_EQ(r.Out(), all.substr(0, 500));
}

// The same outcome with the error coming from the system itself: a 64k file system is mounted over
// the output directory.
TEST(ExtractTest, ADiskFullOnARealFileSystemKeepsWhatWasWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  ExtractRig r;
  // Mounted before anything is extracted and needed until the file has been read back. Being
  // declared after the rig, it is destroyed first, while the directory it is mounted on still
  // belongs to the rig.
  SmallFileSystem small(r.t.dir.File("GFILES"), "64k");
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  r.t.app.set.safety = false;
  Items items;
  // 40 items of 3654 bytes each come to 146160, more than twice what 64k can hold.
  for (int k = 0; k < 40; ++k) {
    items.push_back(Mail("Big", std::string(3000, 'a' + k % 26) + "\r\n"));
  }
  r.LoadItems(items);
  r.Type(kToLetter + "\r\r");
  EXPECT_EQ(r.Run(ExtractRequest::Range(false, false)), 0);
  EXPECT_EQ(r.Line(1), "Error: Disk is full!  Can't continue extract!");
  std::string all;
  for (int k = 0; k < 40; ++k) {
    all += MailBlock(k + 1, 40, "Big") + std::string(3000, 'a' + k % 26) +
           "\r\n\r\n";
  }
  const std::string out = r.Out();
  // How much fits depends on the file system, so no exact size is asked for: the file must hold
  // something, be shorter than the full output and match its beginning.
  EXPECT_GT(out.size(), 0u);
  EXPECT_LT(out.size(), all.size());
  EXPECT_EQ(out, all.substr(0, out.size()));
}

}  // namespace
}  // namespace vx2::test
