// vx2check's command line.
#ifndef VX2_CHECK_OPTIONS_H_
#define VX2_CHECK_OPTIONS_H_

#include <iosfwd>
#include <string>
#include <vector>

namespace vx2::check {

struct Options {
  std::vector<std::string> paths;  // "." when none is given
  bool json = false;
  bool verbose = false;
  bool repair = false;
  int jobs = 1;
  // --prometheus: the file for node_exporter's textfile collector; "" for
  // none.
  std::string prometheus;
};

// The exit statuses.
inline constexpr int kExitClean = 0;
inline constexpr int kExitDamaged = 1;
inline constexpr int kExitTrouble = 2;  // unreadable, or a bad command line

// Parses the command line. Returns -1 when the check is to run; otherwise
// the exit status, after --help, --version or a message about a wrong
// command line has been written to `out` or `err`.
int ParseOptions(int argc, const char* const* argv, int default_jobs,
                 Options* options, std::ostream& out, std::ostream& err);

}  // namespace vx2::check

#endif  // VX2_CHECK_OPTIONS_H_
