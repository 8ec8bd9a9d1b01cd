// The command tail: the switches /LOG, /LOMEM, /NOHI, /NOINI and /PATH=,
// the help request and /VER.
#ifndef VX2_CONFIG_COMMAND_LINE_H_
#define VX2_CONFIG_COMMAND_LINE_H_

#include <functional>
#include <string>
#include <vector>

namespace vx2 {

struct App;

struct CommandLine {
  bool version = false;  // /VER anywhere
  bool help = false;
  // The help was asked for ("?" or HELP anywhere, --help among them); a
  // help screen shown without it answers a command line that is wrong.
  bool help_asked = false;
  bool log = false, lomem = false, nohi = false, noini = false;
  // The /PATH= directory as typed (case kept: Linux paths are
  // case-sensitive), "/" as separator and a trailing "/"; "" when not given.
  std::string path;
  // The /PATH= directory does not exist (the walk stopped there).
  bool missing_path = false;
};

// Parses the command tail: blanks around it removed, switches recognised
// anywhere in upper case. The /PATH= directory is tested with dir_exists
// when the walk reaches it.
CommandLine ParseCommandLine(
    const std::string& tail,
    const std::function<bool(const std::string&)>& dir_exists);

// The lines of the help screen, without the empty line before them.
std::vector<std::string> HelpScreen();

// The lines shown after the help screen: what the exit statuses mean.
std::vector<std::string> ExitStatusLines();

// The product banner and the line printed by /VER.
std::string Banner();
std::string VersionLine();

// The instance number from the value of BRIQ_INSTANCE (unset counts as
// empty): digits only, at most 3, above 0; anything else gives 1.
int InstanceFrom(const std::string* value);

}  // namespace vx2

#endif  // VX2_CONFIG_COMMAND_LINE_H_
