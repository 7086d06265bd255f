/*
 * Converts the program and printer setup records to file text and back, pairing each record's
 * field list with the one formatter and parser that both share. Parsing goes through ParseRecord,
 * which commits all or nothing.
 */
#include "config/setup_files.h"

#include "config/setup_items.h"

namespace qm {
namespace {

// Reads into a copy so that a short or damaged file leaves the record as it was.
template <class Record, class Fields>
void ParseRecord(std::string_view content, Record& s, int& checkRead, Fields fields) {
  Record read = s;
  int check = 0;
  // The field list points into `read`, so a throw at a late item leaves both `s` and `checkRead`
  // untouched.
  ParseSetupItems(content, fields(read), check);
  s = std::move(read);
  checkRead = check;
}

}  // namespace

std::string FormatProgramSetup(const ProgramSetup& s, int check) {
  // The field list needs pointers to a changeable record, hence the copy; formatting only reads
  // through them.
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

int ReadProgramSetup(FileSystem& files, ProgramSetup& s) {
  int checkRead = 0;
  ParseProgramSetup(files.readFile(kProgramSetupFile), s, checkRead);
  return checkRead;
}

void WriteProgramSetup(FileSystem& files, const ProgramSetup& s) {
  files.writeFile(kProgramSetupFile, FormatProgramSetup(s, kProgramSetupItems));
}

}  // namespace qm
