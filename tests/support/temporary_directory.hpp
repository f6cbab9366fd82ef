#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace support {

// A new directory of the test's own in the system's temporary one, its name beginning with
// liczydlak and `what`; "" when none could be made.
inline std::string new_temporary_directory(const std::string& what) {
  std::string path =
      (std::filesystem::temp_directory_path() / ("liczydlak-" + what + "-XXXXXX")).string();
  return mkdtemp(path.data()) == nullptr ? "" : path;
}

}  // namespace support
