/*
 * Builds the text files of the demo BBS as strings: its settings, two region tables and a
 * subscription list for each network. The settings come from small helpers that lay out headings
 * and aligned key lines; the other files are formatted by the fixture functions. The data is tied
 * to the node lists: the region tables name area codes and exchanges that are drawn there, and the
 * subscriptions take their hosts from the same constants.
 */
#include "mkdemo/demo_settings.h"

#include <initializer_list>
#include <utility>

#include "fixtures/region_files.h"
#include "fixtures/subs_lines.h"
#include "mkdemo/demo_nodes.h"

namespace vx2::demo {
namespace {

std::string Group(const char* name) {
  return std::string("    ; -----| ") + name + " |-----\r\n";
}

// Indents the key by 4 and pads it to 23 characters so that the equals signs line up: PAUSE gets
// 14 blanks after it. A key of more than 19 characters would lose its end in the resize; the
// longest in use, OFFSET_GFILES_PATH, has 18. The value is written as given, trailing blanks
// included.
std::string Key(const std::string& key, const std::string& value) {
  std::string line = "    " + key;
  line.resize(4 + 19, ' ');
  return line + "= " + value + "\r\n";
}

// The lines come out in the order of the list. The pairs hold only pointers, which is enough for
// the string literals passed in.
std::string Keys(
    std::initializer_list<std::pair<const char*, const char*>> keys) {
  std::string out;
  for (const auto& [key, value] : keys) out += Key(key, value);
  return out;
}

}  // namespace

// Assembles [VEXA2] group by group between the fixed texts of [BRIQ] and [DOORS]. Each group after
// the first brings its own leading empty line, so one can be added or dropped without touching the
// others.
std::string BriqIni() {
  std::string out =
      "; Lantern Hollow BBS - settings of the BBS and its add-ons\r\n"
      "[BRIQ]\r\n"
      "SYSTEM_NAME = Lantern Hollow BBS\r\n"
      "SYSOP_NAME  = Ada Renn\r\n"
      "MAX_NODES   = 2\r\n"
      "NEW_USER_SL = 10\r\n"
      "\r\n"
      "[VEXA2]\r\n";
  out += Group("Toggles") + Keys({{"DROP_BAD_NODE", "OFF"},
                                  {"PAUSE", "ON"},
                                  {"SOUND", "ON"},
                                  {"STICKY_LIST", "OFF"},
                                  {"USE_EXT_REGIONS", "ON"},
                                  {"USE_NEW_FLAGS", "OFF"},
                                  {"USE_PULL_DOWN", "ON"}});
  out += "\r\n" + Group("Clock / Calendar") +
         Keys({{"CLOCK", "ON"}, {"CLOCK_FORMAT", "S,S,24,ON,OFF"}});
  out += "\r\n" + Group("Video Defaults") +
         Keys({{"MAX_REZ_GUI", "OFF"},
               {"SCR_MAX_REZ", "OFF"},
               {"VID_DEFAULT", "25 "}});
  out += "\r\n" + Group("Cursor Bar Colors") +
         Keys({{"CBAR_BACK", "7 "}, {"CBAR_FORE", "1 "}});
  out += "\r\n" + Group("Pull-Down Menu Colors") +
         Keys({{"PBAR_SEL_BACK", "0 "},
               {"PBAR_SEL_FORE", "14 "},
               {"PBAR_TEXT_BACK", "7 "},
               {"PBAR_TEXT_FORE", "4 "},
               {"PBOX_BORDER", "14 "},
               {"PBOX_SEL_BACK", "7 "},
               {"PBOX_SEL_FORE", "0 "},
               {"PBOX_TEXT_BACK", "0 "},
               {"PBOX_TEXT_FORE", "15 "}});
  out += "\r\n" + Group("BRIQansi Colors") +
         Keys({{"COLOR[0]", "15 "},
               {"COLOR[1]", "11 "},
               {"COLOR[2]", "14 "},
               {"COLOR[3]", "5 "},
               {"COLOR[4]", "31 "},
               {"COLOR[5]", "2 "},
               {"COLOR[6]", "140 "},
               {"COLOR[7]", "9 "},
               {"COLOR[8]", "6 "},
               {"COLOR[9]", "3 "}});
  out += "\r\n" + Group("Optional Lines") +
         Keys({{"OPT_LINES", "ON"}, {"OPT_VAL", "0 "}});
  // These values carry a remark after the setting. Key does not treat it specially, so AUTO_REPAIR
  // is written as ASK, five blanks and the remark.
  out += "\r\n" + Group("Security") +
         Key("AUTO_REPAIR", "ASK     ; <<< RTFM before changing! <<<") +
         Key("SAFETY", "ON      ; <<< RTFM before changing! <<<") +
         Key("USE_SYS_PASS", "OFF");
  out += "\r\n" + Group("Miscellaneous") +
         Keys({{"MAX_RETRY", "5 "},
               {"OFFSET_DATA_PATH", "205 "},
               {"OFFSET_GFILES_PATH", "124 "},
               {"OFFSET_SYS_NUM", "955 "},
               {"OFFSET_SYS_PASS", "22 "},
               {"OFFSET_TEMP_PATH", "368 "}});
  out +=
      "\r\n"
      "[DOORS]\r\n"
      "DOOR1 = NEBULA BARONS\r\n"
      "DOOR2 = PEAT BOG TYCOON\r\n";
  return out;
}

// Nodes can also get 702, 808 or 000, which belong to no region here. An area code added to
// kAreaCodes needs an entry in this table if it is to have a region name.
std::string RegionsDat() {
  return fixture::RegionFile({
      {"Washington - Seattle", {"206"}},
      {"Washington - Puget Sound", {"253", "360", "425"}},
      {"Washington - East", {"509"}},
      {"Oregon", {"503", "541"}},
      {"California - Bay Area", {"415", "510", "408"}},
      {"California - Los Angeles", {"213"}},
      {"Illinois - Chicago", {"312"}},
      {"New York - Manhattan", {"212"}},
      {"Massachusetts", {"617", "413"}},
      {"Texas", {"512", "214"}},
      {"Colorado - Denver", {"303"}},
      {"Arizona - Phoenix", {"602"}},
      {"Georgia - Atlanta", {"404"}},
      {"Florida - Miami", {"305"}},
      {"Maine", {"207"}},
      {"Vermont", {"802"}},
      {"New Hampshire", {"603"}},
      {"Connecticut", {"860"}},
      {"Ontario - Toronto", {"416"}},
      {"British Columbia - Vancouver", {"604"}},
  });
}

// Here the strings after each name are exchanges within area 206, not area codes, though the
// layout call is the same as in RegionsDat.
std::string Regions206() {
  return fixture::RegionFile({
      {"Seattle - Downtown", {"624", "682", "555"}},
      {"Seattle - Ballard", {"783", "784"}},
      {"Seattle - Capitol Hill", {"323", "325"}},
      {"West Seattle", {"932", "935"}},
      {"Seattle - University District", {"526", "543"}},
  });
}

// The hosts are constants of fixed nodes, so each is sure to be in the generated node list. TRADE
// is the exception, with host 0 and no flags.
std::string BriqnetSubs() {
  using fixture::SubsLine;
  std::string out =
      "|14BRIQnet sub-boards|07 - subtype, host, flags, description\r\n"
      "\r\n";
  for (const std::string& line : {
           SubsLine("1010", briq::kHub, "GRA",
                    "BRIQnet sysops: network business and help"),
           SubsLine("2112", briq::kRustyModem, "GR",
                    "Retro computing: old iron, new tricks"),
           SubsLine("3301", briq::kSparkgap, "GT", "Ham radio"),
           SubsLine("4400", briq::kNightOwl, "G",
                    "The kitchen table: recipes and remedies"),
           SubsLine("GENCHAT", briq::kCopperKettle, "GRAN",
                    "General chat for everybody"),
           SubsLine("FICTION", briq::kDeepThought, "G",
                    "Serial fiction and writing circles~1234"),
           SubsLine("LANTERN", briq::kHost, "GRT",
                    "Lantern Hollow news and notices"),
           SubsLine("TRADE", 0, "", "Buy, sell and swap (host wanted)"),
       }) {
    out += line + "\r\n";
  }
  return out;
}

// Starts straight with the first subscription, without the heading and empty line that BriqnetSubs
// writes. The subtype 77 is not a node number here: its host is node 7.
std::string FennmarkSubs() {
  using fixture::SubsLine;
  std::string out;
  for (const std::string& line : {
           SubsLine("PEAT", fenn::kCentral, "G", "Peat cutting and bog lore"),
           SubsLine("HERONS", fenn::kHeronsWatch, "GR",
                    "Bird watching on the fen"),
           SubsLine("77", fenn::kHost, "GA", "Fennmark newcomers' corner"),
       }) {
    out += line + "\r\n";
  }
  return out;
}

}  // namespace vx2::demo
