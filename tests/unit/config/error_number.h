#pragma once
// The number of the run-time error that f raises, or 0 when it raises none.
#include <functional>

#include "platform/runtime_error.h"

namespace qm::testing {

inline int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace qm::testing
