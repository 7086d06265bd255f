#include "data/data_set_files.h"

#include <string>
#include <utility>
#include <vector>

#include "config/item_reader.h"
#include "config/textforms.h"
#include "data/data_file.h"
#include "data/export_file.h"
#include "data/item_lines.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

// A plain whole number, blanks around it allowed: every item of a data
// file's block, never a unit text.
bool IsPlainWhole(std::string_view item) {
  const size_t first = item.find_first_not_of(" \t");
  const size_t last = item.find_last_not_of(" \t");
  if (first == std::string_view::npos) return false;
  item = item.substr(first, last - first + 1);
  if (item.starts_with('-')) item.remove_prefix(1);
  return !item.empty() && item.find_first_not_of("0123456789") == std::string_view::npos;
}

// The name qmlink gives a loaded set: the base name without its extension,
// in capitals.
std::string DataSetNameOf(std::string_view fileName) {
  const size_t separator = fileName.find_last_of("/\\:");
  std::string_view base = separator == std::string_view::npos ? fileName : fileName.substr(separator + 1);
  base = base.substr(0, base.find('.'));
  return UpperCase(base);
}

// The lines before the readings: the 5 texts and the block, and the 20 describing lines.
constexpr int kDataFileHeadLines = 5 + kConfigBlockLength;
constexpr int kExportFileHeadLines = 20;

std::string Where(std::string_view fileName) { return fileName.empty() ? "" : std::string(fileName) + ": "; }

DataSet ReadDataFile(std::string_view content, std::string_view fileName, const QuantityTypes& types,
                     const BlockTexts& texts) {
  DataSet d;
  ParseDataFile(content, d, fileName);
  // The check sizes the readings anew: the parsed ones are put back after it.
  std::vector<std::int16_t> readings = std::move(d.readings);
  switch (CheckConfigBlock(d, true)) {
    case BlockCheck::UnknownKind:
      throw RunTimeError(kBadDataFile, Where(fileName) + "the configuration block is of no known instrument");
    case BlockCheck::NoReadings:
      throw RunTimeError(kBadDataFile, Where(fileName) + "the configuration block announces no readings");
    case BlockCheck::Accepted: break;
  }
  d.readings = std::move(readings);
  try {
    DecodeConfigBlock(d, types, texts);
  } catch (RunTimeError& e) {
    if (e.detail.empty()) e.detail = Where(fileName) + "the configuration block cannot be decoded";
    throw;
  }
  return d;
}

}  // namespace

FileLayout LayoutOf(std::string_view content) {
  // Item 6 is a data file's first block value and an export file's unit.
  // Item 9, the whole data set's time in an export file, always holds a
  // colon, so a unit that is a number alone still tells an export file.
  ItemReader reader(content);
  std::string item6, item9;
  int items = 0;
  try {
    for (; items < 9 && !reader.atEnd(); ++items) {
      std::string text = reader.ReadTextItem();
      if (items == 5) item6 = std::move(text);
      if (items == 8) item9 = std::move(text);
    }
  } catch (const RunTimeError&) {
    // Blanks at the very end: the items before them decide.
  }
  if (items < 6) return FileLayout::DataFile;  // too short for either: the data file's error names what is missing
  const bool dataFile = IsPlainWhole(item6) && item9.find(':') == std::string::npos;
  return dataFile ? FileLayout::DataFile : FileLayout::ExportFile;
}

DataSetFile ReadDataSetFile(std::string_view content, std::string_view fileName, const QuantityTypes& types,
                            const BlockTexts& texts) {
  DataSetFile file;
  file.layout = LayoutOf(content);
  const bool dataFile = file.layout == FileLayout::DataFile;
  try {
    if (dataFile) {
      file.data = ReadDataFile(content, fileName, types, texts);
    } else {
      ParseExportFile(content, file.data, fileName);
      SetDurationHeadings(file.data, texts);
    }
  } catch (const RunTimeError& e) {
    // The block is checked after the readings are read: a detail without a line is the block's.
    const int line = LineOfDetail(e.detail, fileName);
    const int headLines = dataFile ? kDataFileHeadLines : kExportFileHeadLines;
    throw DataSetFileError(e, line <= headLines && (line > 0 || dataFile));
  }
  if (!fileName.empty()) file.data.dataSetName = DataSetNameOf(fileName);
  return file;
}

}  // namespace qm
