// A whole run of the program on the fake platform with one damaged
// installation file: the first byte chooses SETUP.PGM, the language file or
// SETUP.PRN, the rest is its content. Whatever the content, the run must end
// with the start-up failure or reach the main menu and leave through the exit
// question, without a crash, a hang or an out-of-range access.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/setup_files.h"
#include "platform/fake/fake_platform.h"
#include "shell/program_run.h"

namespace {

std::string languageFile() {
  std::string file;
  for (int n = 0; n < 240; ++n) file += n == 180 ? "Y\r\n" : n == 182 ? "N\r\n" : "M" + std::to_string(n) + "\r\n";
  return file + "241\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string setup = qm::FormatProgramSetup(qm::ProgramSetup{}, 66);
  static const std::string language = languageFile();
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);

  qm::fake::FakePlatform os;
  os.files.files["SETUP.PGM"] = setup;
  os.files.files["QM7ENG.TXT"] = language;
  switch (data[0] % 3) {
    case 0: os.files.files["SETUP.PGM"] = content; break;
    case 1: os.files.files["QM7ENG.TXT"] = content; break;
    default: os.files.files["SETUP.PRN"] = content; break;
  }
  // The start-up questions, a few menu keys, then the exit question; a
  // start-up failure takes the first key and ends.
  os.keys.type("\r\r\r");
  os.keys.press("x9067n");
  os.keys.pressKey(std::string("\0H", 2));
  os.keys.press("8qny8y");
  qm::Program program(os.platform);
  try {
    qm::RunProgram(program);
  } catch (const qm::fake::ScriptExhausted&) {
    // A damaged setup can leave answers that no key matches; the run is over.
  }
  return 0;
}
