#pragma once
// The line that warns the operator, above the exit question and on the
// wake-up screen, that the data set in memory is a read from the instrument
// that has not been saved since.
#include <string>
#include <string_view>

#include "messages/own_texts.h"
#include "records/dataset.h"

namespace qm {

// The line's pattern in the nine languages; "%s" stands for the time the
// read's data arrived.
extern const OwnText kUnsavedReadText;

// The line for `d` in the language of `languageFile`, such as
// "The data read at 10:42:07 is not saved."; empty when `d` holds no unsaved
// read (a loaded or saved data set, or none).
std::string UnsavedReadLine(const DataSet& d, std::string_view languageFile);

}  // namespace qm
