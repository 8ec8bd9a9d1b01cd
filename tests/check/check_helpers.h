// Shared by the checker's tests: running the vx2check program, reading an
// expected report, and making reports independent of where the fixture
// BBS lies.
#ifndef VX2_TESTS_CHECK_CHECK_HELPERS_H_
#define VX2_TESTS_CHECK_CHECK_HELPERS_H_

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vx2::test {

inline const std::string kCheckProgram =
    std::string(VX2_BINARY_DIR) + "/vx2check";

// A word for the shell, in single quotes.
inline std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;
  std::string err;
};

// Runs a program with arguments; its output goes through files in `scratch`
// (a directory outside any BBS the test looks at).
inline ProgramRun RunProgram(const std::string& program,
                             const std::vector<std::string>& args,
                             const std::string& scratch,
                             const std::string& cwd = "") {
  std::string command;
  if (!cwd.empty()) command = "cd " + Quoted(cwd) + " && ";
  command += Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string out = scratch + "/run.out";
  const std::string err = scratch + "/run.err";
  command += " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

inline ProgramRun RunCheckProgram(const std::vector<std::string>& args,
                                  const std::string& scratch,
                                  const std::string& cwd = "") {
  return RunProgram(kCheckProgram, args, scratch, cwd);
}

// Every place of `from` in the text replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from,
                            const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// An expected report of tests/check/expected/. With VX2_UPDATE_EXPECTED
// set in the environment the file is written from `actual` instead.
inline std::string Expected(const std::string& name,
                            const std::string& actual) {
  const std::string path =
      std::string(VX2_SOURCE_DIR) + "/tests/check/expected/" + name;
  if (std::getenv("VX2_UPDATE_EXPECTED") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  return ReadAll(path);
}

}  // namespace vx2::test

#endif  // VX2_TESTS_CHECK_CHECK_HELPERS_H_
