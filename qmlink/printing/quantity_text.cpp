/*
 * Compares the whole upper-cased unit, so "ppm" matches and an empty unit does not.
 */
#include "printing/quantity_text.h"

#include <string>

#include "config/textforms.h"

namespace qm {

bool UnitTakesName(std::string_view unit) {
  const std::string upper = UpperCase(unit);
  return upper == "PPM" || upper == "PPB" || upper == "%";
}

}  // namespace qm
