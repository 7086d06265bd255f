#pragma once
// The words a data set is decoded with: the quantity names and units of a
// qmlink working directory's SETUP.PGM and the interval and unit words of
// the language file it names, or built-in English words without one.
#include <optional>
#include <string>

#include "data/config_block_decoding.h"
#include "records/setup_records.h"

namespace qmdata {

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

// The words of SETUP.PGM in `dir` and its language file (the built-in words
// where the language file is not there). A setup or language file that
// cannot be read is a qm::RunTimeError or a host::HostFileError.
SetupWords ReadSetupWords(const std::string& dir);

}  // namespace qmdata
