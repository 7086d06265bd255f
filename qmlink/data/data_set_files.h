#pragma once
// A data set read whole from a file by its layout, whatever its extension: a
// data file (the block and the counts, decoded as a load decodes them) or an
// export file (the describing lines and the values in display units). For a
// program that reads the operator's saved and exported files beside qmlink.
#include <string_view>

#include "data/config_block_decoding.h"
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

// Reads the content in the layout LayoutOf finds. A data file is read as
// ParseDataFile reads it, its block checked and decoded with `types` and
// `texts`; an export file as ParseExportFile reads it. Errors are the
// RunTimeError of the reader, its detail naming `fileName` and the line at
// fault; a block of no known instrument or without readings is error 80.
DataSetFile ReadDataSetFile(std::string_view content, std::string_view fileName, const QuantityTypes& types,
                            const BlockTexts& texts);

}  // namespace qm
