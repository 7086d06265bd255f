#include "data/data_set_files.h"

#include "platform/runtime_error.h"

namespace qm {

FileLayout LayoutOf(std::string_view) { return FileLayout::DataFile; }

DataSetFile ReadDataSetFile(std::string_view, std::string_view, const QuantityTypes&, const BlockTexts&) {
  throw RunTimeError(kBadDataFile);
}

}  // namespace qm
