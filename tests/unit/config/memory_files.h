#pragma once
// Files held in a map, for the core's tests of the readers and writers that
// take a FileSystem: no platform fakes, no host files.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace qm::testing {

class MemoryFiles : public FileSystem {
 public:
  std::map<std::string, std::string> files;

  std::string readFile(const std::string& dosName) override {
    const auto found = files.find(dosName);
    if (found == files.end()) throw RunTimeError(kFileNotFound);
    return found->second;
  }
  void writeFile(const std::string& dosName, std::string_view content) override {
    files[dosName] = std::string(content);
  }
  bool createFile(const std::string& dosName, std::string_view content) override {
    return files.emplace(dosName, std::string(content)).second;
  }
  bool exists(const std::string& dosName) override { return files.count(dosName) != 0; }
  std::vector<DirEntry> listEntries(const std::string&) override { return {}; }
  std::int64_t bytesFree(const std::string&) override { return 1 << 30; }
  void removeLeftovers(const std::string&) override {}
};

}  // namespace qm::testing
