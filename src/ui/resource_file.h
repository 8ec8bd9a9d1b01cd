// The screen resource file VEXA2GUI.BIN: its index in memory, and the
// screen blocks read from it.
#ifndef VX2_UI_RESOURCE_FILE_H_
#define VX2_UI_RESOURCE_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vx2 {

struct App;

struct ResourceEntry {
  int32_t position = 0;  // 1-based position of the block
  std::string name;      // the 30 stored name bytes
};

// The copies of the resource file installed with the program, looked at
// when the start directory holds none (the installed one first).
std::vector<std::string> InstalledResourceFiles();

struct ResourceIndex {
  std::string path;  // the file the index was read from
  // Entries 1..N sorted by name; entry 0 never filled.
  std::vector<ResourceEntry> entries = std::vector<ResourceEntry>(1);
  std::vector<std::string> installed = InstalledResourceFiles();
};

// The files LoadATable tries, in order: the start directory's
// VEXA2GUI.BIN, then the installed copies.
std::vector<std::string> ResourceFileCandidates(const App& app);

void LoadATable(App& app);
int32_t FindBlock(App& app, const std::string& name);
// The payload of a screen block (width, height, cells); "" when missing.
std::string GetGUI(App& app, const std::string& screen);
// Paints a screen block by name, or a payload given as character 0 + the
// payload, with its top-left cell at row, col.
void ShowGUI(App& app, int row, int col, const std::string& screen);

}  // namespace vx2

#endif  // VX2_UI_RESOURCE_FILE_H_
