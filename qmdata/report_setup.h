#pragma once
// What a printed report is made with, from a qmlink working directory: the
// quantity types of SETUP.PGM, the texts of its language file (or of another
// one named), the printer setup SETUP.PRN (or another file), and the paper
// and margin QMLINK.CFG gives the pdf: target.
#include <optional>
#include <string>

#include "platform/device_map.h"
#include "records/message_table.h"
#include "records/setup_records.h"

namespace qmdata {

struct ReportSetup {
  qm::QuantityTypes types{};
  qm::MessageTable messages;
  std::string languageFile;  // as found in the directory
  qm::PrinterSetup printer;
  qm::DeviceMap devices;     // defaults when the directory has no QMLINK.CFG
};

// The language file a --language NAME stands for: NAME itself when it has a
// dot ("QM7DEU.TXT"), else "QM7" + the code for a code ("DEU") or a language
// as the language screen names it ("Deutsch", "Français" or "Francais"), in
// any case. None for a name of no language.
std::optional<std::string> LanguageFileFor(const std::string& name);

// Reads the setup of `dir`. `printerFile` replaces SETUP.PRN, `languageFile`
// the language SETUP.PGM names. A file missing, damaged or of the wrong item
// count is a host::HostFileError naming it.
ReportSetup ReadReportSetup(const std::string& dir, const std::optional<std::string>& printerFile,
                            const std::optional<std::string>& languageFile);

}  // namespace qmdata
