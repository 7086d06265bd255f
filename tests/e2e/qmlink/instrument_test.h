#pragma once
// qmlink end-to-end with the instrument simulator on a pseudo-terminal as COM1.
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "qmlink/qmlink_test.h"

namespace e2e {

class InstrumentTest : public QmlinkTest {
 protected:
  // Starts the simulator with `args`, waits for its device and maps COM1 to it.
  ::testing::AssertionResult startSimulator(const std::vector<std::string>& args);
  // A sample data file shipped with the simulator.
  static std::string sample(const std::string& name);
  // Main menu key `key`, then the Enter of the wake-up.
  ::testing::AssertionResult wakeUp(const std::string& key);
  // From the wake-up Enter to the data output menu, answering every question with Enter.
  void readThroughToDataOutputMenu(int idQuestions);
  // Waits for a reading in the live display's frame and gives its text.
  ::testing::AssertionResult waitForLiveValue(std::string& value);
  // The simulator's report of the last exchange, key by key ("" when not there).
  std::string reported(const std::string& key) const;

  std::unique_ptr<ChildProcess> simulator;
};

}  // namespace e2e
