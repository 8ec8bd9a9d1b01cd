// A reader of Prometheus's text format of its own, strict where the
// collector is: every family announced by HELP and TYPE before its
// samples, a family's lines together, no series twice, names and label
// names in snake case, label values escaped, every line ended.
#ifndef VX2_TESTS_CHECK_PROMETHEUS_TEXT_H_
#define VX2_TESTS_CHECK_PROMETHEUS_TEXT_H_

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace vx2::test {

using MetricLabels = std::map<std::string, std::string>;

// ParseMetrics fills this in. After a fault, the samples and types read before the bad line stay
// in the maps, so check error before relying on a lookup.
struct Metrics {
  std::string error;  // "" when the text is sound
  // Each sample by its name and labels.
  std::map<std::pair<std::string, MetricLabels>, double> samples;
  std::map<std::string, std::string> types;

  // Needs the exact label set, where Family accepts a subset: if only x{a="1"} was read,
  // Value("x") is nullopt while Family("x") returns that sample.
  std::optional<double> Value(const std::string& name,
                              const MetricLabels& labels = {}) const {
    const auto it = samples.find({name, labels});
    if (it == samples.end()) return std::nullopt;
    return it->second;
  }
  // Every sample of a family whose labels include `labels`.
  std::map<MetricLabels, double> Family(const std::string& name,
                                        const MetricLabels& labels = {}) const {
    std::map<MetricLabels, double> out;
    for (const auto& [key, value] : samples) {
      if (key.first != name) continue;
      bool match = true;
      // Labels the caller did not name are ignored, and an empty set matches the whole family. The
      // result is keyed by the full label set, so samples that differ in an unnamed label stay
      // apart.
      for (const auto& [k, v] : labels) {
        const auto it = key.second.find(k);
        match = match && it != key.second.end() && it->second == v;
      }
      if (match) out[key.second] = value;
    }
    return out;
  }
};

// An empty name and a leading digit are refused. The casts matter because the cctype functions are
// undefined for negative char values.
inline bool SnakeCase(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
    return false;
  }
  for (char c : name) {
    if (!(std::islower(static_cast<unsigned char>(c)) ||
          std::isdigit(static_cast<unsigned char>(c)) || c == '_')) {
      return false;
    }
  }
  return true;
}

inline Metrics ParseMetrics(const std::string& text) {
  Metrics m;
  // Returns a copy of m with the reason filled in, so parsing ends at the first bad line.
  auto fail = [&](const std::string& why, const std::string& line) {
    m.error = why + ": " + line;
    return m;
  };
  // The newline required here at the very end is what lets the loop use the result of find without
  // a test for npos.
  if (text.empty() || text.back() != '\n') return fail("unended", "");
  std::map<std::string, std::string> helps;
  std::set<std::string> finished;  // families whose lines have ended
  std::string current;
  // Keeps a family's lines together. For lines of a, b, a the second name moves a into finished,
  // so the third call returns false; repeating the current name is fine.
  auto enter = [&](const std::string& name) {
    if (name == current) return true;
    if (finished.count(name) != 0) return false;
    if (!current.empty()) finished.insert(current);
    current = name;
    return true;
  };
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) {
      // Both prefixes are 7 characters long. In "# TYPE up gauge" the blank is found at 9, which
      // gives the name "up" and the rest "gauge".
      const size_t blank = line.find(' ', 7);
      if (blank == std::string::npos) return fail("no text", line);
      const std::string name = line.substr(7, blank - 7);
      const std::string rest = line.substr(blank + 1);
      if (!SnakeCase(name) || !enter(name)) return fail("out of place", line);
      // enter lets the current family through again, so a HELP or TYPE line that follows its own
      // samples is only caught by looking for those samples.
      if (m.Family(name).size() > 0) return fail("after samples", line);
      if (line[2] == 'H') {
        if (rest.empty()) return fail("empty help", line);
        helps[name] = rest;
      } else {
        if (rest != "gauge" && rest != "counter") return fail("type", line);
        m.types[name] = rest;
      }
      continue;
    }
    if (line.empty() || line[0] == '#') return fail("stray line", line);
    size_t at = 0;
    while (at < line.size() && line[at] != '{' && line[at] != ' ') ++at;
    const std::string name = line.substr(0, at);
    if (!SnakeCase(name) || !enter(name)) return fail("out of place", line);
    if (helps.count(name) == 0 || m.types.count(name) == 0) {
      return fail("no HELP or TYPE", line);
    }
    MetricLabels labels;
    if (at < line.size() && line[at] == '{') {
      ++at;
      while (at < line.size() && line[at] != '}') {
        // The key is all that stands before =", so a stray character there ends up in the key and
        // fails SnakeCase.
        const size_t eq = line.find("=\"", at);
        if (eq == std::string::npos) return fail("label", line);
        const std::string key = line.substr(at, eq - at);
        if (!SnakeCase(key)) return fail("label name", line);
        std::string value;
        size_t i = eq + 2;
        // Ends at the first quote that is not escaped. A backslash takes the next character with
        // it, so \" does not close the value; without a closing quote i reaches the end of the
        // line.
        for (; i < line.size() && line[i] != '"'; ++i) {
          if (line[i] != '\\') {
            value += line[i];
            continue;
          }
          if (++i == line.size()) return fail("escape", line);
          if (line[i] == 'n') {
            value += '\n';
          } else if (line[i] == '\\' || line[i] == '"') {
            value += line[i];
          } else {
            return fail("escape", line);
          }
        }
        if (i == line.size()) return fail("unended value", line);
        if (!labels.emplace(key, value).second)
          return fail("label twice", line);
        at = i + 1;
        if (at < line.size() && line[at] == ',') ++at;
      }
      if (at == line.size()) return fail("unended labels", line);
      ++at;
    }
    if (at >= line.size() || line[at] != ' ') return fail("no value", line);
    const std::string value = line.substr(at + 1);
    char* value_end = nullptr;
    const double v = std::strtod(value.c_str(), &value_end);
    // strtod has to use up the whole rest of the line, so a timestamp after the value is refused.
    // Empty text needs its own test, because strtod then stops at the terminating zero as if all
    // had been read.
    if (value.empty() || *value_end != '\0') return fail("value", line);
    // The labels are in a sorted map, so {a="1",b="2"} and {b="2",a="1"} count as the same series.
    if (!m.samples.emplace(std::pair{name, labels}, v).second) {
      return fail("series twice", line);
    }
  }
  return m;
}

}  // namespace vx2::test

#endif  // VX2_TESTS_CHECK_PROMETHEUS_TEXT_H_
