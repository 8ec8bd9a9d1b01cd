// vx2_fuzz_seeds DIR: writes the seed inputs of every fuzz target, one
// directory per target (DIR/ini, DIR/gui, ...), for the fuzz runs.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "seeds/fuzz_seeds.h"

// Returns 2 for a wrong argument count and 1 at the first directory or file that fails, with the
// files written so far left in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vx2_fuzz_seeds DIR\n";
    return 2;
  }
  int written = 0;
  for (const std::string& target : vx2::fuzz::SeedTargets()) {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / target;
    std::error_code ec;
    // A directory that already exists is no error, so a second run can use the same DIR.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "vx2_fuzz_seeds: cannot create " << dir << "\n";
      return 1;
    }
    for (const vx2::fuzz::Seed& seed : vx2::fuzz::Seeds(target)) {
      // An earlier seed of the same name is replaced; files of other names stay.
      std::ofstream out(dir / seed.name, std::ios::binary | std::ios::trunc);
      out.write(seed.bytes.data(),
                static_cast<std::streamsize>(seed.bytes.size()));
      if (!out) {
        std::cerr << "vx2_fuzz_seeds: cannot write " << (dir / seed.name)
                  << "\n";
        return 1;
      }
      ++written;
    }
  }
  std::cout << "fuzz: " << written << " seed inputs\n";
  return 0;
}
