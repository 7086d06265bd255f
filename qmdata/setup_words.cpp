/*
 * Finds the directory whose setup applies, reads the program setup and language file there, and
 * turns them into the words used for decoding. The program setup must exist once a directory is
 * chosen, while a missing language file only means that the built-in English texts stay. The
 * device map is read independently of both, and its absence gives the defaults.
 */
#include "qmdata/setup_words.h"

#include "config/language_items.h"
#include "config/setup_files.h"
#include "platform/linux/host_files.h"
#include "platform/linux/installed_files.h"
#include "records/message_table.h"

namespace qmdata {
namespace {

// "run/DATA/X.DAT" gives "run/DATA" and "X.DAT" gives "."; "/X.DAT" needs its own case, as cutting
// at slash 0 would leave an empty name.
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Looks for the name only; a damaged setup still wins the search and fails later, when it is
// parsed.
bool HoldsSetup(const std::string& dir) {
  return qm::host::FindIgnoringCase(dir, qm::kProgramSetupFile).has_value();
}

}  // namespace

SetupWords BuiltInWords() {
  SetupWords w;
  w.texts = {"Sec", "Min", "Hrs", "Days", {"PPM", "PPB", "%", "%LEL", "mg/m3", "%VOL", "mV"}};
  return w;
}

std::optional<std::string> SetupDirectoryFor(const std::optional<std::string>& given, const std::string& filePath,
                                             const std::string& programDirectory) {
  // Returned without a check, so a wrong directory is reported by the read and not replaced by
  // another one.
  if (given) return given;
  if (HoldsSetup(".")) return ".";
  const std::string own = DirectoryOf(filePath);
  // run/DATA/X.DAT: the working directory is run/.
  const std::string above = own + "/..";
  if (HoldsSetup(above)) return above;
  if (HoldsSetup(own)) return own;
  const auto installed = qm::host::FindShareDir(programDirectory, "qmlink");
  if (installed && HoldsSetup(installed->string())) return installed->string();
  return std::nullopt;
}

SetupFiles ReadSetupFiles(const std::string& dir) {
  const auto setupPath = qm::host::FindIgnoringCase(dir, qm::kProgramSetupFile);
  if (!setupPath) throw qm::host::HostFileError(dir + "/" + qm::kProgramSetupFile + ": no such file");
  SetupFiles files;
  int check = 0;
  qm::ParseProgramSetup(qm::host::ReadRegularFile(*setupPath, kMaxSetupBytes), files.program, check);
  if (const auto languagePath = qm::host::FindIgnoringCase(dir, files.program.languageFile)) {
    // Creates the table to be filled; without a language file `messages` stays none, which WordsOf
    // tests.
    files.messages.emplace();
    qm::ReadLanguageItems(qm::host::ReadRegularFile(*languagePath, kMaxSetupBytes), *files.messages);
  }
  return files;
}

SetupWords WordsOf(const SetupFiles& files) {
  SetupWords words = BuiltInWords();
  words.types = files.program.types;
  if (files.messages) words.texts = qm::BlockTextsOf(*files.messages);
  return words;
}

SetupWords ReadSetupWords(const std::string& dir) { return WordsOf(ReadSetupFiles(dir)); }

qm::DeviceMap ReadDeviceMap(const std::string& dir) {
  const auto cfg = qm::host::FindIgnoringCase(dir, "QMLINK.CFG");
  if (!cfg) return {};
  try {
    return qm::ParseDeviceMap(qm::host::ReadRegularFile(*cfg, kMaxSetupBytes));
  } catch (const qm::DeviceMapError& e) {
    throw qm::host::HostFileError(qm::DeviceMapFailureText(e));
  }
}

}  // namespace qmdata
