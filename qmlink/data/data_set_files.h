#pragma once
// A data set read whole from a file by its layout, whatever its extension: a
// data file (the block and the counts, decoded as a load decodes them) or an
// export file (the describing lines and the values in display units). For a
// program that reads the operator's saved and exported files beside qmlink.
#include <string_view>

#include "data/config_block_decoding.h"
#include "platform/runtime_error.h"
#include "records/dataset.h"
#include "records/setup_records.h"

namespace qm {

enum class FileLayout { DataFile, ExportFile };

// The layout the content has, from its first items (an export file's sixth
// item is the unit text, a data file's the block's first byte).
FileLayout LayoutOf(std::string_view content);

struct DataSetFile {
  DataSet data;  // every stored and derived value; no offset
  FileLayout layout = FileLayout::DataFile;
};

// The reader's RunTimeError, and whether it arose in the file's head: a data
// file's texts and configuration block (its check and decoding included) or
// an export file's describing lines. A file of some other kind fails there.
struct DataSetFileError : RunTimeError {
  DataSetFileError(const RunTimeError& e, bool inHead) : RunTimeError(e), inHead(inHead) {}
  bool inHead;
};

// Reads the content in the layout LayoutOf finds. A data file is read as
// ParseDataFile reads it, its block checked and decoded with `types` and
// `texts`; an export file as ParseExportFile reads it. Errors are a
// DataSetFileError, the reader's detail naming `fileName` and the line at
// fault; a block of no known instrument or without readings is error 80.
DataSetFile ReadDataSetFile(std::string_view content, std::string_view fileName, const QuantityTypes& types,
                            const BlockTexts& texts);

}  // namespace qm
