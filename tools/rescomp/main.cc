// vx2rescomp: compiles the resource sources into VEXA2GUI.BIN, and lists
// or shows the blocks of a compiled file.
//
//   vx2rescomp -o VEXA2GUI.BIN SOURCE...
//   vx2rescomp --list FILE
//   vx2rescomp --dump FILE NAME
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "rescomp/source_compiler.h"

namespace {

using vx2::rescomp::Block;

// An empty file still counts as read: inserting an empty buffer sets the fail bit of the string
// stream, but its text is "" and the result is true. When the file cannot be opened, *bytes is
// left untouched.
bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *bytes = ss.str();
  return true;
}

// Exit code 2 marks a wrong command line; work that fails gives 1.
int Usage() {
  std::cerr << "usage: vx2rescomp -o OUTPUT SOURCE...\n"
               "       vx2rescomp --list FILE\n"
               "       vx2rescomp --dump FILE NAME\n";
  return 2;
}

bool LoadBin(const std::string& path, std::vector<Block>* blocks) {
  std::string bytes;
  std::string error;
  if (!ReadFile(path, &bytes)) {
    std::cerr << path << ": cannot be read\n";
    return false;
  }
  if (!vx2::rescomp::ReadBin(bytes, blocks, &error)) {
    std::cerr << path << ": " << error << "\n";
    return false;
  }
  return true;
}

// Collects the blocks of the sources in command-line order and touches the output only after the
// whole list has passed, so an error in a source leaves an existing output file as it was.
int Compile(const std::string& output,
            const std::vector<std::string>& sources) {
  std::vector<Block> blocks;
  for (const std::string& path : sources) {
    std::string text;
    std::string error;
    if (!ReadFile(path, &text)) {
      std::cerr << path << ": cannot be read\n";
      return 1;
    }
    if (!vx2::rescomp::CompileSource(text, path, &blocks, &error)) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  // The names compared are the final ones, with prefix and size suffix, over all sources together.
  // A screen with "sizes 25 25" also ends here, as it yields the same name twice.
  std::set<std::string> names;
  for (const Block& b : blocks) {
    if (!names.insert(b.name).second) {
      std::cerr << "block \"" << b.name << "\" is defined twice\n";
      return 1;
    }
  }
  // The entry count in the file is a signed 2-byte number, so 32767 is its largest value.
  if (blocks.size() > 32767) {
    std::cerr << "too many blocks\n";
    return 1;
  }
  // Written beside the target and renamed, so that a failed run never
  // leaves half a file behind.
  const std::string temp = output + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::string bin = vx2::rescomp::BuildBin(blocks);
    out.write(bin.data(), static_cast<std::streamsize>(bin.size()));
    if (!out) {
      std::cerr << temp << ": cannot be written\n";
      return 1;
    }
  }
  // The inner scope has ended the stream by now, so the file is closed before it is renamed.
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::cerr << output << ": cannot be written\n";
    return 1;
  }
  return 0;
}

int List(const std::string& path) {
  std::vector<Block> blocks;
  if (!LoadBin(path, &blocks)) return 1;
  for (const Block& b : blocks) {
    std::cout << b.name << "  " << b.payload.size() << " bytes";
    // Width and height are bytes 2 and 3, behind the 2-byte length, so a shorter payload is listed
    // without them.
    if (b.name.starts_with(vx2::rescomp::kScreenPrefix) &&
        b.payload.size() >= 4) {
      std::cout << "  " << static_cast<int>(static_cast<uint8_t>(b.payload[2]))
                << "x" << static_cast<int>(static_cast<uint8_t>(b.payload[3]));
    }
    std::cout << "\n";
  }
  return 0;
}

int Dump(const std::string& path, const std::string& name) {
  std::vector<Block> blocks;
  if (!LoadBin(path, &blocks)) return 1;
  for (const Block& b : blocks) {
    // A screen answers to its full name or the short one: "main_25" finds "scr_data_main_25". The
    // comparison is case-sensitive.
    if (b.name != name &&
        b.name != std::string(vx2::rescomp::kScreenPrefix) + name) {
      continue;
    }
    if (b.name.starts_with(vx2::rescomp::kScreenPrefix)) {
      std::cout << vx2::rescomp::ScreenToText(b.payload);
    } else {
      // CR is dropped, so CRLF text prints as plain lines. A backslash comes out as \x5c and byte
      // 0x1B as \x1b, the escape form of the block sources.
      for (char c : b.payload) {
        const auto u = static_cast<uint8_t>(c);
        if (u == '\n') {
          std::cout << "\n";
        } else if (u >= 32 && u < 127 && u != '\\') {
          std::cout << c;
        } else if (u != '\r') {
          static const char* hex = "0123456789abcdef";
          std::cout << "\\x" << hex[u >> 4] << hex[u & 15];
        }
      }
    }
    return 0;
  }
  std::cerr << path << ": no block \"" << name << "\"\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--list") return List(args[1]);
  if (args.size() == 3 && args[0] == "--dump") return Dump(args[1], args[2]);
  if (args.size() >= 3 && args[0] == "-o") {
    return Compile(args[1],
                   std::vector<std::string>(args.begin() + 2, args.end()));
  }
  return Usage();
}
