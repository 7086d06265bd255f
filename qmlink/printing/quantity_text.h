#pragma once
// How a report names the measured quantity after a value or a heading.
#include <string_view>

namespace qm {

// The units PPM, PPB and % (in any case) are followed by the quantity's name.
bool UnitTakesName(std::string_view unit);

}  // namespace qm
