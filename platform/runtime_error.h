#pragma once
// A numbered run-time error: the classic condition numbers (5 refused request,
// 53 file not found, 62 input past end, 80 bad data file, ...). Raised anywhere,
// handled in one place by the program's error handler.
#include <stdexcept>
#include <string>

namespace qm {

// Program steps that the error handler treats specially.
enum class Step {
  None,
  OpeningPrinterSetup,
  SettingDate,
  SettingTime,
  WakeUp,
  SaveCheck,
  DataFileChoice,
  OpeningLanguageFile,
};

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(int number, int location = 0, Step step = Step::None)
      : std::runtime_error("run-time error " + std::to_string(number)),
        number(number), location(location), step(step) {}
  int number;
  int location;  // where in the program it arose; 0 until a caller names the place
  Step step;
};

}  // namespace qm
