#pragma once
// Number pictures as the reports write them.
#include <string>
#include <string_view>

namespace qm {

// PictureForm, except that 0 in a picture without a whole position (".#####")
// is written as the picture's zero with the point, right-aligned in its width
// (".00000", "+.00000") rather than as an overflow.
std::string ReportPictureForm(std::string_view picture, double x);

}  // namespace qm
