// The JSON report against its written schema, docs/vx2check-json.md: every
// field the program writes is there with its type, and every field there
// is written.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "check/check_bbs.h"
#include "check/check_helpers.h"
#include "check/report_json.h"
#include "check/run_check.h"
#include "support/test_app.h"

namespace vx2::check {
namespace {

using nlohmann::json;

// Field path -> the type words of its row ("string or null").
std::map<std::string, std::set<std::string>> DocumentedFields() {
  const std::string doc =
      test::ReadAll(std::string(VX2_SOURCE_DIR) + "/docs/vx2check-json.md");
  std::map<std::string, std::set<std::string>> fields;
  const std::regex row(R"(^\| `([^`]+)` \| ([a-z ]+) \|)");
  std::istringstream lines(doc);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    std::istringstream words(m[2].str());
    std::string word;
    while (words >> word) {
      if (word != "or") fields[m[1].str()].insert(word);
    }
  }
  return fields;
}

std::string TypeWord(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "boolean";
  if (v.is_number_integer()) return "integer";
  if (v.is_string()) return "string";
  if (v.is_array()) return "array";
  if (v.is_object()) return "object";
  return "other";
}

// Every value of the document by its field path, with its type word; an
// object in an array is described by its fields.
void Walk(const json& v, const std::string& path,
          std::map<std::string, std::set<std::string>>* out) {
  const bool element = path.size() >= 2 && path.ends_with("[]");
  if (!path.empty() && !(element && v.is_object())) {
    (*out)[path].insert(TypeWord(v));
  }
  if (v.is_object()) {
    for (const auto& [key, value] : v.items()) {
      Walk(value, path.empty() ? key : path + "." + key, out);
    }
  } else if (v.is_array()) {
    for (const json& e : v) Walk(e, path + "[]", out);
  }
}

TEST(CheckSchemaTest, TheDocumentHoldsExactlyTheFieldsOfTheSchema) {
  const auto documented = DocumentedFields();
  ASSERT_GT(documented.size(), 50u);

  // A BBS checked and repaired, a directory outside it, a missing path:
  // every kind of value the document holds.
  test::TempDir dir;
  const test::CheckBbs bbs(dir.path());
  // What a killed settings write leaves.
  dir.Write("_BRIQINI.$$$", std::string("[VEXA2]"));
  test::TestClock clock;
  RunOptions options;
  options.clock = &clock;
  options.repair = true;
  const CheckReport report = RunCheck(
      {dir.path(), dir.path() + "/NET2", dir.path() + "/none"}, options);
  std::map<std::string, std::set<std::string>> written;
  Walk(json::parse(JsonReport(report)), "", &written);

  for (const auto& [path, types] : written) {
    SCOPED_TRACE(path);
    auto it = documented.find(path);
    ASSERT_NE(it, documented.end()) << "not in the schema";
    for (const std::string& t : types) {
      EXPECT_EQ(it->second.count(t), 1u) << "written as " << t;
    }
  }
  for (const auto& [path, types] : documented) {
    EXPECT_EQ(written.count(path), 1u) << path << " is never written";
  }
}

}  // namespace
}  // namespace vx2::check
