/*
 * Reads the program's command tail and holds the fixed texts for help and version.
 * ParseCommandLine first looks for the plain switches anywhere in an upper-case copy of the tail,
 * then walks it from slash to slash to judge its form and take the /PATH= directory. Mistakes are
 * neither thrown nor printed; they come back as flags in CommandLine for the caller to act on. The
 * texts carry no line feeds: a vector holds one screen line per element.
 */
#include "config/command_line.h"

#include <algorithm>
#include <cctype>

namespace vx2 {
namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string Upper(std::string s) {
  // The cast is needed because toupper is undefined for negative values. Each byte gives one byte,
  // so positions in the result also fit the original.
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Has(const std::string& s, const char* what) {
  return s.find(what) != std::string::npos;
}

// Whether a blank-separated word of the tail is `word`.
bool HasWord(const std::string& s, const std::string& word) {
  // A hit inside a longer word does not end the search: "--VERSIONS --VERSION" still matches.
  for (size_t at = s.find(word); at != std::string::npos;
       at = s.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || s[at - 1] == ' ' || s[at - 1] == '\t') &&
        (end == s.size() || s[end] == ' ' || s[end] == '\t')) {
      return true;
    }
  }
  return false;
}

// The /PATH= directory as the program keeps it: "/" as separator, a
// trailing "/".
std::string AltDir(std::string dir) {
  for (char& c : dir) {
    if (c == '\\') c = '/';
  }
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

}  // namespace

CommandLine ParseCommandLine(
    const std::string& raw,
    const std::function<bool(const std::string&)>& dir_exists) {
  CommandLine cl;
  // The original is kept beside the upper-case tail because a directory's case matters on Linux.
  const std::string original = Trim(raw);
  const std::string tail = Upper(original);
  // --version as command-line programs have it, beside the DOS switch;
  // --help asks for help through its "HELP".
  cl.version = Has(tail, "/VER") || HasWord(tail, "--VERSION");
  cl.log = Has(tail, "/LOG");
  cl.lomem = Has(tail, "/LOMEM");
  cl.nohi = Has(tail, "/NOHI");
  cl.noini = Has(tail, "/NOINI");
  // help_asked stays apart from help, which mistakes set too, so that the caller can tell exit
  // status 0 from 2.
  cl.help_asked = Has(tail, "?") || Has(tail, "HELP");
  cl.help = cl.help_asked;
  // A tail with none of these four switches starts out as help; a good /PATH= below clears that
  // again.
  if (!cl.help) {
    cl.help = !cl.log && !cl.lomem && !cl.nohi && !cl.noini && !tail.empty();
  }
  size_t slash = tail.find('/');
  while (slash != std::string::npos) {
    const size_t end = tail.find_first_of(" \t", slash);
    const std::string token = tail.substr(
        slash, end == std::string::npos ? std::string::npos : end - slash);
    // As the tail is trimmed, a blank after the token means more text follows; without another
    // slash it is a loose word, as in "/LOG FOO".
    if (end != std::string::npos &&
        tail.find('/', slash + 1) == std::string::npos) {
      cl.help = true;  // a word after the last switch
      break;
    }
    size_t next_from = slash + 1;
    // Switches need blanks between them: "/LOG/NOHI" is one token, matches nothing here and ends
    // in help.
    if (token == "/LOG" || token == "/LOMEM" || token == "/NOHI" ||
        token == "/NOINI") {
      cl.help = false;
    } else if (token.rfind("/PATH=", 0) == 0) {
      // Skips the six characters of "/PATH=": the 12 of "/path=C:\Net" leave "C:\Net", which
      // AltDir makes "C:/Net/".
      const std::string value = original.substr(slash + 6, token.size() - 6);
      // A second /PATH= or an empty one is a mistake, so dir_exists is called at most once.
      if (!cl.path.empty() || value.empty()) {
        cl.help = true;
        break;
      }
      cl.path = AltDir(value);
      // The path stays set when the directory is missing, so the caller can still name it.
      if (!dir_exists(cl.path)) {
        cl.missing_path = true;
        break;
      }
      cl.help = false;
      // A Linux path holds "/" itself: the next switch starts after it.
      next_from = slash + token.size();
    } else {
      cl.help = true;
      break;
    }
    slash = tail.find('/', next_from);
  }
  return cl;
}

std::vector<std::string> HelpScreen() {
  // Nine blanks bring continuation lines under the text that follows "/LOG   - ".
  const std::string nine(9, ' ');
  return {
      "/LOG   - Enables logging of internal errors to ERRLOG.VX2.  Generally "
      "used only",
      nine + "for debugging purposes.",
      "/LOMEM - Conserves memory by not loading BBSDATA.NET.  [Note: Disables "
      "certain",
      nine + "features; see VX2V111.DOC.]",
      "/NOHI  - Disables all detection and use of high-resolution text modes "
      "[forces",
      nine + "25-line mode for ALL displays].",
      "/NOINI - Forces BRIQ.INI options to be ignored, causing the program's "
      "default",
      nine + "settings to be used instead.",
      "/PATH= - Causes VEXA2 to search for packets in an alternate path [one "
      "which",
      nine +
          "does not belong to a network].  Ex.: /PATH=C:\\WHATEVER.  Can "
          "also be",
      nine + "used to limit packet searches to only one network's directory.",
      "",
      "Unrecognized options will be ignored.  See your user manual VX2V111.DOC "
      "for",
      "configuration and operating instructions.",
  };
}

std::vector<std::string> ExitStatusLines() {
  return {
      "Exit status: 0 for an orderly end and for this help when asked for; 1 "
      "when",
      "the program cannot start (a missing /PATH= directory, CONFIG.DAT or",
      "VEXA2GUI.BIN unreadable, no usable terminal); 2 for a wrong command "
      "line.",
  };
}

// The release number also stands in VersionLine and in kCheckVersion of check/version.h; they must
// change together.
std::string Banner() {
  return "VEXA-II v1.11 - BRIQ net packet viewer and repair utility";
}

std::string VersionLine() { return "VEXA-II release 1.11, Build 144"; }

int InstanceFrom(const std::string* value) {
  const std::string v = value == nullptr || value->empty() ? "1" : *value;
  // At most three digits pass, so stoi can neither throw nor overflow: "007" gives 7, while
  // "1000", "-5" and "0" give 1.
  if (v.size() > 3 || !std::all_of(v.begin(), v.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return 1;
  }
  const int n = std::stoi(v);
  return n > 0 ? n : 1;
}

}  // namespace vx2
