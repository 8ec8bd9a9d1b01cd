#include "check/options.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "check/version.h"
#include "config/command_line.h"

namespace vx2::check {
namespace {

constexpr int kMaxJobs = 1024;

constexpr char kDescription[] =
    "vx2check checks every packet of a BBS without changing a byte: the\n"
    "viewer's pre-scan and recovery run on a copy in memory, with its node\n"
    "lists and type labels.\n"
    "A PATH is a BBS main directory (the packets of every network, found\n"
    "from CONFIG.DAT and NETWORKS.DAT as the viewer finds them), a\n"
    "directory of packets, or a packet file. No PATH: the current directory.";

constexpr char kFooter[] =
    "Exit status:\n"
    "  0  every packet is clean\n"
    "  1  a packet is damaged (the viewer's recovery repairs it), or names\n"
    "     destinations that its network's node list does not hold\n"
    "  2  something could not be read (an unreadable or busy packet, a\n"
    "     missing path, NETWORKS.DAT or a node list), a repair failed,\n"
    "     the --prometheus file could not be written, or the command line\n"
    "     is wrong";

}  // namespace

int ParseOptions(int argc, const char* const* argv, int default_jobs,
                 Options* options, std::ostream& out, std::ostream& err) {
  *options = Options{};
  options->jobs = default_jobs;
  CLI::App cli(kDescription, "vx2check");
  cli.footer(kFooter);
  cli.set_version_flag("--version", std::string("vx2check ") + kCheckVersion +
                                        " (" + VersionLine() + ")");
  cli.add_option("PATH", options->paths,
                 "BBS directory, packet directory or packet");
  cli.add_flag("--json", options->json,
               "One JSON document instead of the report\n"
               "(its schema: vx2check-json.md)");
  cli.add_flag("-v,--verbose", options->verbose,
               "Details of every packet: items by type,\n"
               "networks, node lists");
  cli.add_option("-j,--jobs", options->jobs,
                 "Packets checked at once (default: cores)")
      ->check(CLI::Range(1, kMaxJobs));
  cli.add_option("--prometheus", options->prometheus,
                 "Also write the results to FILE in Prometheus's\n"
                 "text format (node_exporter's textfile\n"
                 "collector), replaced whole")
      ->option_text("FILE");
  cli.add_flag("--repair", options->repair,
               "Repair each damaged packet as the viewer's\n"
               "pre-scan does with AUTO_REPAIR=YES, under\n"
               "an exclusive lock; report each change");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e, out, err);
    return code == 0 ? kExitClean : kExitTrouble;
  }
  if (options->paths.empty()) options->paths.push_back(".");
  return -1;
}

}  // namespace vx2::check
