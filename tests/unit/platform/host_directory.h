/*
 * Gives each test a directory of its own under the system's temporary path: a test fills it with
 * put, runs code on root and compares files through content.
 */
#pragma once
// A fresh temporary directory for tests of the host platform, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qm::test {

class HostDirectory : public ::testing::Test {
 protected:
  HostDirectory() {
    // mkdtemp writes the final name over the X's, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-host-XXXXXX").string();
    root = mkdtemp(pattern.data());
  }
  ~HostDirectory() override { std::filesystem::remove_all(root); }

  void put(const std::string& relative, const std::string& content) {
    const auto path = root / relative;
    // An ofstream creates the file but no directories, so the parents come first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string content(const std::string& relative) const {
    std::ifstream in(root / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path root;
};

}  // namespace qm::test
