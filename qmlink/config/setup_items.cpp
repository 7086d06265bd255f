/*
 * Describes each setup record as an ordered list of typed pointers to its members, which one
 * writer and one reader then walk. The pointer's type selects the item's form: quoted text, whole
 * number or single-precision number. Since both directions use the same list, what is written is
 * read back into the same members.
 */
#include "config/setup_items.h"

#include <cfloat>
#include <cmath>

#include "config/item_reader.h"
#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Helper for visiting the field alternatives with one lambda each.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// The order here is the file format: inserting or moving an entry shifts every later item of
// existing files. The pointers are good only while `s` lives and stays where it is.
std::vector<SetupField> ProgramSetupFields(ProgramSetup& s) {
  std::vector<SetupField> f{
      &s.setupHeader, &s.screenWidth, &s.screenRows, &s.colourDisplay,
      &s.normalColour, &s.highlightColour, &s.accentColour, &s.reverseColour,
      &s.backgroundColour, &s.blinkAttribute, &s.lastComPort, &s.comPort,
      &s.baudRate, &s.invertReceivedBytes, &s.lastPrinterPort, &s.printerPort,
      &s.languageFile, &s.dataNameLength, &s.savedDataPath, &s.lastDriveLetter,
      &s.dataPathLength, &s.dataFileExtension, &s.exportFileExtension,
      &s.defaultIdText1, &s.defaultIdText2, &s.defaultIdText3,
      &s.idText1Length, &s.idText2Length, &s.idText3Length};
  for (int& tone : s.beepTone) f.push_back(&tone);
  // Name and unit alternate, type by type, rather than all names before all units.
  for (QuantityType& type : s.types) {
    f.push_back(&type.name);
    f.push_back(&type.unit);
  }
  return f;
}

std::vector<SetupField> PrinterSetupFields(PrinterSetup& s) {
  return {&s.printerTitle, &s.printerLineWidth, &s.printerLeftMargin,
          &s.printerPageLines, &s.chartPointChar, &s.chartBarChar,
          &s.printerStartCode, &s.printerEndCode, &s.markStartCode2,
          &s.markEndCode2, &s.condensedOnCode, &s.condensedOffCode,
          &s.pitch12Code, &s.printerEndCode2, &s.markStartCode, &s.markEndCode};
}

// `check` is written as given, not counted here; it includes itself, so the 16 printer fields go
// with a count of 17.
std::string FormatSetupItems(const std::vector<SetupField>& fields, int check) {
  std::string out;
  for (const SetupField& field : fields) {
    out += std::visit(Overloaded{
                          [](std::string* t) { return QuotedItem(*t); },
                          [](int* n) { return PlainForm(*n); },
                          [](float* x) { return PlainForm(*x); },
                      },
                      field);
    out += kLineEnd;
  }
  return out + PlainForm(check) + kLineEnd;
}

// Fields are filled as they are read, so an error part way leaves the earlier ones changed;
// ParseRecord passes a copy for this reason. Whole numbers are rounded, a half to the even
// neighbour: "2.5" is stored as 2.
void ParseSetupItems(std::string_view content, const std::vector<SetupField>& fields, int& checkRead) {
  // Hand-edited setup files may end without a line end after the count.
  ItemReader reader(content, CutItem::Ends);
  for (const SetupField& field : fields) {
    std::visit(Overloaded{
                   [&](std::string* t) { *t = reader.ReadTextItem(); },
                   [&](int* n) { *n = ToInteger(reader.ReadNumberItem()); },
                   [&](float* x) {
                     const double v = reader.ReadNumberItem();
                     // Tested before the cast, because converting a double beyond the float range
                     // is undefined. "1E39" fits a double but is refused here.
                     if (!(std::fabs(v) <= FLT_MAX)) throw RunTimeError(kOverflow);
                     *x = static_cast<float>(v);
                   },
               },
               field);
  }
  checkRead = ToInteger(reader.ReadNumberItem());
}

}  // namespace qm
