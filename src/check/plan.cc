/*
 * Turns each path the caller names into jobs for the packet check. Planner::Path sorts a path into
 * missing, packet, BBS or plain directory; Bbs or Loose then load its settings and node lists and
 * hand each packet to Add, which drops duplicates. What goes wrong is noted in the path's report,
 * and planning goes on with the next path. The jobs hold bare pointers into the plan's setups and
 * node lists, so the plan must outlive them.
 */
#include "check/plan.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "config/command_line.h"
#include "config/host_config.h"
#include "config/settings_reader.h"
#include "netdata/node_database.h"
#include "packet/find_packs.h"
#include "ui/app.h"
#include "ui/exit.h"

namespace vx2::check {
namespace {

namespace fs = std::filesystem;

constexpr char kConfigName[] = "CONFIG.DAT";

// A lone "/" keeps its slash, so the root directory does not become an empty path; "mail//"
// becomes "mail".
std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// 0 stands for a failed query as well as for an empty file; the error_code overload reports the
// failure instead of throwing.
int64_t SizeOf(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// The key for finding duplicates: links and ".." are resolved, so two spellings of one file
// compare equal. When that fails, the path itself is the key.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  return ec ? path : p.string();
}

// The error the last step reported, or a text of our own when it said
// nothing.
std::string Said(CheckPlatform& p, const std::string& otherwise) {
  const std::string said = p.console.LastError();
  return said.empty() ? otherwise : said;
}

// One Planner serves a whole run, because seen_ has to span all the paths.
class Planner {
 public:
  Planner(CheckPlatform& p, Plan& plan) : p_(p), plan_(plan) {}

  void Path(const std::string& given) {
    PathReport& report = plan_.paths.emplace_back();
    // The jobs keep this index and not the reference, which the next path's emplace_back may
    // invalidate.
    const size_t index = plan_.paths.size() - 1;
    report.path = given;
    const std::string path = Trimmed(given);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A path whose status cannot be read, for example behind a closed parent directory, counts as
    // missing too.
    if (ec || !fs::exists(status)) {
      report.kind = PathReport::Kind::kMissing;
      report.errors.push_back(given + ": no such file or directory");
      return;
    }
    if (!fs::is_directory(status)) {
      report.kind = PathReport::Kind::kPacket;
      const fs::path file(path);
      // "mail/a.dat" gives "mail" and "a.dat"; a bare "a.dat" has no parent, so the current
      // directory stands in.
      const std::string dir = file.parent_path().string();
      Loose(index, dir.empty() ? "." : dir, file.filename().string());
      return;
    }
    if (!p_.disk.Resolve(path + "/" + kConfigName).empty()) {
      report.kind = PathReport::Kind::kBbs;
      Bbs(index, path);
    } else {
      report.kind = PathReport::Kind::kDirectory;
      Loose(index, path, "");
    }
  }

 private:
  PathReport& Report(size_t index) { return plan_.paths[index]; }

  // The caller fills in start_dir first, since NewApp builds the App from the setup. The platform
  // is shared between paths, so its file state, lock mode and console are set afresh for each.
  std::unique_ptr<App> Start(BbsSetup& setup) {
    p_.files.Forget();
    p_.files.SetExclusiveLocks(false);
    p_.console.Clear();
    const auto instance = p_.env.Get("BRIQ_INSTANCE");
    setup.start.instance = InstanceFrom(instance ? &*instance : nullptr);
    std::unique_ptr<App> app = NewApp(p_, setup);
    ReadColors(*app);
    CheckShare(*app);
    return app;
  }

  // The settings of the check over what the BBS set.
  void Settle(App& app, BbsSetup& setup) {
    // The setup outlives the App and is what the jobs point at, so it takes the settings first;
    // set and start go back to the App for the searches that follow.
    setup.set = app.set;
    setup.host = app.host;
    MakeCheckSettings(setup);
    app.set = setup.set;
    app.start = setup.start;
  }

  // The node list of a directory, when it loads and holds nodes; the
  // viewer's message otherwise.
  const NodeList* Nodes(App& app, const std::string& dir,
                        const std::string& net_name, NetworkReport* net) {
    // Emptied so that Said finds this list's message and not one from an earlier step.
    p_.console.Clear();
    app.pkt.net_name = net_name;
    // The App is used for one network after another; a failed read must not leave the previous
    // network's nodes behind.
    app.nodes.Reset();
    bool loaded = false;
    try {
      loaded = ReadNet(app, dir) && app.nodes.Loaded();
    } catch (const ProgramExit&) {
      loaded = false;
    }
    if (!loaded) {
      net->node_list_error = Said(
          p_, "Unable to read " + NetworkPrefix(net_name) + "network data!");
      // Null goes into the jobs as it is, and CheckPacket then reports that it had no node list.
      return nullptr;
    }
    net->node_list = true;
    net->nodes = app.nodes.Count();
    // A copy, as app.nodes is reset for the next network. Growing a deque at its end leaves
    // references to its elements valid, so the pointer holds.
    return &plan_.node_lists.emplace_back(app.nodes);
  }

  void Bbs(size_t index, const std::string& root) {
    BbsSetup& setup = plan_.setups.emplace_back();
    setup.start.start_dir = root;
    std::unique_ptr<App> app = Start(setup);
    App& a = *app;
    try {
      ReadINI(a);
      ReadHostConfig(a);
    } catch (const ProgramExit&) {
      // Without its configuration the BBS yields no jobs at all.
      Report(index).errors.push_back(
          Said(p_, "Unable to read " + root + "/" + kConfigName + "!"));
      return;
    }
    // Anchored before Settle, so that the setup shared by the jobs holds the full directories too.
    a.host.data_dir = Anchor(root, a.host.data_dir);
    a.host.gfiles_dir = Anchor(root, a.host.gfiles_dir);
    // An empty temp_dir stays empty; Anchor would turn it into the main directory.
    if (!a.host.temp_dir.empty())
      a.host.temp_dir = Anchor(root, a.host.temp_dir);
    Settle(a, setup);

    p_.console.Clear();
    bool read = false;
    try {
      read = ReadNetworkTable(a, false);
    } catch (const ProgramExit&) {
      read = false;
    }
    if (!read) {
      Report(index).errors.push_back(
          Said(p_, "Unable to read " + a.host.data_dir + "NETWORKS.DAT!"));
      return;
    }
    auto& nets = a.lists.nets;
    // A network without a name is the BBS's own: its node is the BBS's.
    if (nets.size() > 1 && nets[1].name.empty())
      nets[1].node = setup.host.sys_num;
    // Runs parallel to nets, whose entry 0 is skipped here. An entry stays null when the directory
    // is missing or its list did not load.
    std::vector<const NodeList*> lists(nets.size(), nullptr);
    for (size_t i = 1; i < nets.size(); ++i) {
      // Stored back into nets, because the jobs below take their directory from there.
      nets[i].dir = Anchor(root, nets[i].dir);
      NetworkReport& net = Report(index).networks.emplace_back();
      net.name = nets[i].name;
      net.dir = nets[i].dir;
      net.node = nets[i].node;
      if (!p_.files.DirExists(nets[i].dir)) {
        Report(index).errors.push_back("Network directory " + nets[i].dir +
                                       " not found!");
        // Costs only this network its packets; its report entry stays.
        continue;
      }
      // The network's number goes along, so that packs[k].net leads back to its entries in nets
      // and lists.
      SearchDir(a, nets[i].dir, static_cast<uint8_t>(i));
      lists[i] = Nodes(a, nets[i].dir, nets[i].name, &net);
    }
    // Sorted once after all networks are searched, so the order spans the whole BBS.
    SortPackets(a);
    const auto& packs = a.lists.packs;
    for (size_t k = 1; k < packs.size(); ++k) {
      const Network& net = nets[packs[k].net];
      PacketJob job;
      job.setup = &setup;
      job.dir = net.dir;
      job.file = packs[k].file;
      job.network = net.name;
      job.host_node = net.node;
      job.nodes = lists[packs[k].net];
      Add(index, std::move(job));
    }
  }

  // A directory of packets, or one packet (`only`), outside any BBS: no
  // network; the node list of the directory when it has one.
  void Loose(size_t index, const std::string& dir_path,
             const std::string& only) {
    BbsSetup& setup = plan_.setups.emplace_back();
    setup.start.start_dir = dir_path;
    std::unique_ptr<App> app = Start(setup);
    Settle(*app, setup);
    const std::string dir = dir_path + "/";
    const NodeList* nodes = nullptr;
    // A directory without a node file is no error and gets no network entry; one whose node file
    // fails to load gets an entry with the message.
    if (!p_.files.Resolve(dir + kNodeFileName).empty()) {
      NetworkReport& net = Report(index).networks.emplace_back();
      net.dir = dir;
      nodes = Nodes(*app, dir, "", &net);
    }
    std::vector<std::string> files;
    // A packet named outright is taken without the search masks.
    if (!only.empty()) {
      files.push_back(only);
    } else {
      SearchDir(*app, dir, 0);
      SortPackets(*app);
      for (size_t k = 1; k < app->lists.packs.size(); ++k) {
        files.push_back(app->lists.packs[k].file);
      }
    }
    for (const std::string& file : files) {
      PacketJob job;
      job.setup = &setup;
      job.dir = dir;
      job.file = file;
      job.nodes = nodes;
      Add(index, std::move(job));
    }
  }

  void Add(size_t index, PacketJob job) {
    const std::string path = job.dir + job.file;
    // The first path to name a file keeps it; later ones get no job for it.
    if (!seen_.insert(Canonical(path)).second) return;
    job.size = SizeOf(path);
    plan_.jobs.push_back(Plan::Entry{index, std::move(job)});
  }

  CheckPlatform& p_;
  Plan& plan_;
  std::set<std::string> seen_;
};

}  // namespace

std::string Anchor(const std::string& root, const std::string& dir) {
  std::string out = dir;
  // With root "/bbs", "data" becomes "/bbs/data/" and "/data" stays absolute. With root "." a
  // relative "data" is kept without a "./" in front, but an empty name still becomes "./".
  if (out.empty() || out[0] != '/') {
    out = root == "." && !out.empty() ? out : root + "/" + out;
  }
  return CompleteDir(out);
}

void MakePlan(CheckPlatform& platform, const std::vector<std::string>& paths,
              Plan* plan) {
  Planner planner(platform, *plan);
  for (const std::string& path : paths) planner.Path(path);
}

}  // namespace vx2::check
