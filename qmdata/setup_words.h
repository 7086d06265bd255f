#pragma once
// The words a data set is decoded with: the quantity names and units of a
// qmlink working directory's SETUP.PGM and the interval and unit words of
// the language file it names, or built-in English words without one.
#include <cstddef>
#include <optional>
#include <string>

#include "data/config_block_decoding.h"
#include "platform/device_map.h"
#include "records/message_table.h"
#include "records/setup_records.h"

namespace qmdata {

// The largest setup, device map or language file read: they are a few kilobytes.
inline constexpr std::size_t kMaxSetupBytes = 1 << 20;

// SETUP.PGM of a working directory and the texts of the language file it
// names (none where that file is not there).
struct SetupFiles {
  qm::ProgramSetup program;
  std::optional<qm::MessageTable> messages;
};

struct SetupWords {
  qm::QuantityTypes types{};
  qm::BlockTexts texts;
};

// "Sec", "Min", "Hrs", "Days" and the English units; no quantity names.
SetupWords BuiltInWords();

// The working directory whose setup a data file is read with: `given` when
// the user named one; else the current directory when it holds SETUP.PGM;
// else the one above the file's directory, or the file's own; else the
// installation's share/qmlink beside the program. None: the built-in words.
std::optional<std::string> SetupDirectoryFor(const std::optional<std::string>& given, const std::string& filePath,
                                             const std::string& programDirectory);

// SETUP.PGM in `dir` and its language file. A setup or language file that
// cannot be read is a qm::RunTimeError or a host::HostFileError.
SetupFiles ReadSetupFiles(const std::string& dir);
// The words of those files (the built-in words where the language file is not there).
SetupWords WordsOf(const SetupFiles& files);
SetupWords ReadSetupWords(const std::string& dir);

// QMLINK.CFG in `dir`, the defaults without one; a line it cannot use is a
// host::HostFileError with the line's number and what is wrong.
qm::DeviceMap ReadDeviceMap(const std::string& dir);

}  // namespace qmdata
