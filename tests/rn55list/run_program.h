#pragma once
// Runs the built rn55list in a scratch directory of its own, the way a user
// runs it from a shell, and collects what it leaves behind.
#include <map>
#include <string>
#include <vector>

namespace rn55::test {

struct Outcome {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& text, int mode = 0644) const;
  std::string Read(const std::string& name) const;

  // Runs rn55list here with the arguments; `environment` adds to or replaces
  // variables of this process (RN55_PRINTER is dropped unless given). An
  // empty `outputPath` collects standard output, else it goes to that path.
  // An empty `program` is the built rn55list.
  Outcome Run(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment = {},
              const std::string& outputPath = "", const std::string& program = "") const;

 private:
  std::string path_;
};

}  // namespace rn55::test
