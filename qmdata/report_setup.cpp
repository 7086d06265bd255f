/*
 * Collects the settings of a printed report from one working directory. The program setup is
 * parsed first, since it supplies the quantity types and, unless the caller names another, the
 * language file to read next; the printer setup and the device map follow. Files are read whole
 * before parsing, and a parser's run-time error is turned into a host file error that names the
 * file. A separate lookup turns a language name or code into a file name without touching the
 * disk.
 */
#include "qmdata/report_setup.h"

#include <array>
#include <cctype>

#include "config/language_items.h"
#include "config/setup_files.h"
#include "platform/linux/host_files.h"
#include "platform/runtime_error.h"
#include "qmdata/setup_words.h"

namespace qmdata {
namespace {

// The cast matters because tolower is undefined for negative values, which bytes above 127 have
// where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Only the typed name is lowered before the comparison, so each name here must be in lower case.
// The literal for français is split because a hex escape would otherwise swallow the "a" after it
// as another digit.
struct LanguageName {
  const char* name;
  const char* code;
};
// The names of the language screen, and their spellings without accents.
constexpr std::array<LanguageName, 12> kLanguageNames = {{
    {"english", "ENG"}, {"fran\xc3\xa7" "ais", "FRN"}, {"francais", "FRN"}, {"deutsch", "DEU"},
    {"svenska", "SWD"}, {"espa\xc3\xb1" "ol", "SPN"}, {"espanol", "SPN"}, {"italiano", "ITL"},
    {"nederlands", "NED"}, {"magyar", "MAG"}, {"polski", "POL"}, {"polska", "POL"},
}};
constexpr std::array<const char*, 9> kCodes = {"ENG", "FRN", "DEU", "SWD", "SPN", "ITL", "NED", "MAG", "POL"};

// The file's content, found in any case; the error names the file in `dir`.
std::string ReadSetupFile(const std::string& dir, const std::string& name) {
  const auto path = qm::host::FindIgnoringCase(dir, name);
  if (!path) throw qm::host::HostFileError(dir + "/" + name + ": no such file");
  return qm::host::ReadRegularFile(*path, kMaxSetupBytes);
}

// A parse's run-time error as the line that names the file.
template <typename Parse>
void ParseNaming(const std::string& shown, Parse parse) {
  // For example, a language file with a wrong count raises error 80, which comes out as "DIR/FILE:
  // damaged (run-time error 80)".
  try {
    parse();
  } catch (const qm::RunTimeError& e) {
    throw qm::host::HostFileError(shown + ": damaged (run-time error " + std::to_string(e.number) + ")");
  }
}

qm::PrinterSetup ReadPrinterSetup(const std::string& dir, const std::optional<std::string>& printerFile) {
  std::string shown, content;
  if (printerFile) {
    // A printer file named by the caller is opened by its own path, not looked up in `dir`.
    shown = *printerFile;
    content = qm::host::ReadRegularFile(qm::host::PathIgnoringCase(*printerFile), kMaxSetupBytes);
  } else {
    shown = dir + "/" + qm::kPrinterSetupFile;
    content = ReadSetupFile(dir, qm::kPrinterSetupFile);
  }
  qm::PrinterSetup s;
  int count = 0;
  ParseNaming(shown, [&] { qm::ParsePrinterSetup(content, s, count); });
  // A parse can end without an error on some other kind of file, so the count it reports is
  // checked as well.
  if (count != qm::kPrinterSetupItems)
    throw qm::host::HostFileError(shown + ": not a printer setup file (its item count reads " +
                                  std::to_string(count) + ", not " + std::to_string(qm::kPrinterSetupItems) + ")");
  return s;
}

}  // namespace

std::optional<std::string> LanguageFileFor(const std::string& name) {
  // A name with a dot is returned unchecked; if there is no such file, that shows only on reading.
  if (name.find('.') != std::string::npos) return name;
  const std::string lower = Lower(name);
  // "deu" matches the code DEU here and gives QM7DEU.TXT; "Deutsch" gets the same file from the
  // names below.
  for (const char* code : kCodes)
    if (lower == Lower(code)) return std::string("QM7") + code + ".TXT";
  for (const LanguageName& l : kLanguageNames)
    if (lower == l.name) return std::string("QM7") + l.code + ".TXT";
  return std::nullopt;
}

ReportSetup ReadReportSetup(const std::string& dir, const std::optional<std::string>& printerFile,
                            const std::optional<std::string>& languageFile) {
  ReportSetup r;
  qm::ProgramSetup program;
  int count = 0;
  const std::string setupShown = dir + "/" + qm::kProgramSetupFile;
  const std::string setupContent = ReadSetupFile(dir, qm::kProgramSetupFile);
  ParseNaming(setupShown, [&] { qm::ParseProgramSetup(setupContent, program, count); });
  if (count != qm::kProgramSetupItems)
    throw qm::host::HostFileError(setupShown + ": damaged (its item count reads " + std::to_string(count) + ")");
  // The types come from the program setup even when `languageFile` overrides its language, so that
  // file is required either way.
  r.types = program.types;

  r.languageFile = languageFile.value_or(program.languageFile);
  const std::string languageContent = ReadSetupFile(dir, r.languageFile);
  ParseNaming(dir + "/" + r.languageFile, [&] { qm::ReadLanguageItems(languageContent, r.messages); });

  r.printer = ReadPrinterSetup(dir, printerFile);

  r.devices = ReadDeviceMap(dir);
  return r;
}

}  // namespace qmdata
