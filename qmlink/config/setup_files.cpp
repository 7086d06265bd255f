#include "config/setup_files.h"

#include "config/setup_items.h"
#include "control.h"
#include "program.h"

namespace qm {
namespace {

// Reads into a copy so that a short or damaged file leaves the record as it was.
template <class Record, class Fields>
void ParseRecord(std::string_view content, Record& s, int& checkRead, Fields fields) {
  Record read = s;
  int check = 0;
  ParseSetupItems(content, fields(read), check);
  s = std::move(read);
  checkRead = check;
}

}  // namespace

std::string FormatProgramSetup(const ProgramSetup& s, int check) {
  ProgramSetup copy = s;
  return FormatSetupItems(ProgramSetupFields(copy), check);
}

void ParseProgramSetup(std::string_view content, ProgramSetup& s, int& checkRead) {
  ParseRecord(content, s, checkRead, ProgramSetupFields);
}

std::string FormatPrinterSetup(const PrinterSetup& s, int check) {
  PrinterSetup copy = s;
  return FormatSetupItems(PrinterSetupFields(copy), check);
}

void ParsePrinterSetup(std::string_view content, PrinterSetup& s, int& checkRead) {
  ParseRecord(content, s, checkRead, PrinterSetupFields);
}

void ReadProgramSetup(Program& p) {
  p.programSetupCheck = kProgramSetupItems;
  p.currentFileName = kProgramSetupFile;
  ParseProgramSetup(p.os.files.readFile(p.currentFileName), p.setup, p.setupCheckRead);
}

void WriteProgramSetup(Program& p) {
  p.currentFileName = kProgramSetupFile;
  p.os.files.writeFile(p.currentFileName, FormatProgramSetup(p.setup, p.programSetupCheck));
  p.setupChanged = false;
}

void ReadPrinterSetup(Program& p) {
  p.currentFileName = kPrinterSetupFile;
  // A missing file lets the operator name another; the opening is then tried
  // with that name.
  const std::string content = WithRecovery(p, Step::OpeningPrinterSetup, kPrinterSetupOpening,
                                           [&] { return p.os.files.readFile(p.currentFileName); });
  ParsePrinterSetup(content, p.printerSetup, p.setupCheckRead);
}

}  // namespace qm
