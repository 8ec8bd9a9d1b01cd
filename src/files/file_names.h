// Names of the files the program makes for itself.
#ifndef VX2_FILES_FILE_NAMES_H_
#define VX2_FILES_FILE_NAMES_H_

#include <string>

namespace vx2 {

// The item index file of a packet: directory + name up to its first "." +
// ".VX2".
std::string Index(const std::string& dir, const std::string& packet);
// This instance's temporary file: "_VX2_TMP." + the instance in 3 digits.
std::string TFName(int instance);

}  // namespace vx2

#endif  // VX2_FILES_FILE_NAMES_H_
