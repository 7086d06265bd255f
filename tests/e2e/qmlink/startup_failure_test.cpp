// Start-ups that cannot go on: fixed English lines, a key, the end, and the
// setup file left as it was.
#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

struct BrokenStart {
  const char* name;
  void (*damage)(const WorkDir&);
  const char* firstLine;
  const char* secondLine;
};

const BrokenStart kBrokenStarts[] = {
    {"SetupItemCountWrong",
     [](const WorkDir& w) { w.replaceLine("SETUP.PGM", 66, "65"); },
     "Error in diskfile: SETUP.PGM", "Refer to the QM-7 manual for instructions."},
    {"LanguageFileMissing",
     [](const WorkDir& w) { w.remove("QM7ENG.TXT"); },
     "Error encountered during program setup.", "Copy the the files from the origional QM-7 Program Diskette."},
    {"LanguageFileCountWithoutLineEnd",  // a language file must end its count item
     [](const WorkDir& w) {
       const std::string texts = w.read("QM7ENG.TXT");
       w.write("QM7ENG.TXT", texts.substr(0, texts.find_last_not_of("\r\n") + 1));
     },
     "Error encountered during program setup.", "Copy the the files from the origional QM-7 Program Diskette."},
};

void PrintTo(const BrokenStart& broken, std::ostream* out) { *out << broken.name; }

class StartupFailureTest : public QmlinkTest, public ::testing::WithParamInterface<BrokenStart> {};

TEST_P(StartupFailureTest, ShowsTheFixedLinesAndEndsOnAKey) {
  const BrokenStart& broken = GetParam();
  broken.damage(work);
  const std::string setupBefore = work.read("SETUP.PGM");
  auto& s = start();

  ASSERT_TRUE(s.waitForTextOnRow(9, "Press any key to continue."));
  ASSERT_TRUE(s.settle());
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(blankRow(r)) << "row " << r;
  const std::string lines[] = {broken.firstLine, "", broken.secondLine, "", "Press any key to continue."};
  for (int i = 0; i < 5; ++i) {
    const int r = 5 + i;
    EXPECT_EQ(s.row(r), lines[i] + std::string(80 - lines[i].size(), ' ')) << "row " << r;
  }
  EXPECT_TRUE(s.running()) << "the program waits for the key";

  s.type("x");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.cursor().visible);
  EXPECT_EQ(work.read("SETUP.PGM"), setupBefore) << "a failed start-up does not write the setup";
}

INSTANTIATE_TEST_SUITE_P(, StartupFailureTest, ::testing::ValuesIn(kBrokenStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
