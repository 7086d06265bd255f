#pragma once
// The installation files as shipped in install/, read as bytes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qm::test {

inline std::string Installed(const std::string& name) {
  std::ifstream in(std::filesystem::path(QM_INSTALL_DIR) / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Every shipped language file, QM7 + language code + .TXT, in name order.
inline std::vector<std::string> InstalledLanguageFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(QM_INSTALL_DIR)) {
    const std::string name = entry.path().filename().string();
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.size() == 10 && upper.rfind("QM7", 0) == 0 && upper.substr(6) == ".TXT") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qm::test
