#pragma once
// What a data set is, in a block of "label: value" lines or one JSON object.
#include <string>

#include "qmdata/input_files.h"

namespace qmdata {

// The block for one file, each line ended by "\n", without the blank line between blocks.
std::string InfoText(const InputFile& f);
// The "format" of the JSON object: raised when a field changes its meaning.
constexpr int kInfoJsonFormat = 1;

// One line of JSON, ended by "\n".
std::string InfoJson(const InputFile& f);

}  // namespace qmdata
