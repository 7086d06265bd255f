#pragma once
// The serial open text without the handshake options, tried once when the
// host refuses the full form.
#include <string>

#include "config/setup_files.h"
#include "program.h"

namespace qm {

inline std::string FallbackComOpenString(const Program& p) {
  return p.setup.comPort + LineSpeedText(p.setup) + ",N,8,1";
}

}  // namespace qm
