#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "unit/config/error_number.h"

namespace qm {
namespace {

int ErrorOf(std::string_view name, const DriveMap& drives) {
  return testing::ErrorNumberOf([&] { HostPathOf(name, drives); });
}

class DosNames : public ::testing::Test {
 protected:
  DosNames() {
    drives['C' - 'A'] = "/srv/qm/c";
    drives['D' - 'A'] = "/mnt/d/";
  }
  DriveMap drives;
};

TEST_F(DosNames, MapOntoHostPaths) {
  struct Case { const char* dos; const char* host; };
  const Case cases[] = {
      {"DATA\\RUN1.DAT", "DATA/RUN1.DAT"},
      {"SETUP.PGM", "SETUP.PGM"},
      {"\\RUN1.DAT", "RUN1.DAT"},           // the working directory is the root
      {"C:\\LOGS\\RUN1.DAT", "/srv/qm/c/LOGS/RUN1.DAT"},
      {"c:run1.dat", "/srv/qm/c/run1.dat"},
      {"D:\\X", "/mnt/d/X"},
      {"DATA\\\\X", "DATA/X"},
      {"DATA/X", "DATA/X"},
      {"CAF\x90.DAT", "CAFÉ.DAT"},            // code page 437 names become UTF-8
      {"C:", "/srv/qm/c"},
      {"", "."},
      {"DATA\\..\\X", "X"},                  // ".." that stays inside is resolved on the name
      {"DATA\\.\\OLD\\..\\X", "DATA/X"},
      {"C:\\LOGS\\..\\RUN1.DAT", "/srv/qm/c/RUN1.DAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPathOf(c.dos, drives), c.host) << c.dos;
}

TEST_F(DosNames, RefusedNames) {
  using namespace std::string_literals;
  EXPECT_EQ(ErrorOf("E:\\RUN1.DAT", drives), 71);  // no disk in E
  EXPECT_EQ(ErrorOf("A:X", drives), 71);
  // No name leads above the working directory or a drive's directory.
  for (const char* outside : {"..\\UP.TXT", "DATA\\..\\..\\UP2.TXT", "C:\\..\\DRVUP.TXT", "C:..\\X",
                              "\\..\\X", "..", "DATA/../../X", ".\\..\\X"})
    EXPECT_EQ(ErrorOf(outside, drives), 76) << outside;
  EXPECT_EQ(ErrorOf("DATA\\RU\0N.DAT"s, drives), 64);
  EXPECT_EQ(ErrorOf(std::string(255, 'A'), drives), 0);
  EXPECT_EQ(ErrorOf("DATA\\" + std::string(256, 'A'), drives), 64);
  EXPECT_EQ(ErrorOf(std::string(128, '\x82'), drives), 64);  // 256 bytes on the host
}

// The DOS name of a host name is what a list shows and an open finds it by.
TEST(DosFormOfHostName, BytesThatBeginNoCharacterStandForThemselves) {
  struct Case { std::string host; std::optional<std::string> dos; };
  const Case cases[] = {
      {"RUN1.DAT", "RUN1.DAT"},
      {"caf\xC3\xA9.dat", "caf\x82.dat"},                   // UTF-8 letters as their code page bytes
      {"BAD\xFF\xFE.DAT", "BAD\xFF\xFE.DAT"},               // not UTF-8: the bytes themselves
      {"\xE2\x96X.DAT", "\xE2\x96X.DAT"},                   // a character cut short
      {"\xC3\xA9\xFF.DAT", "\x82\xFF.DAT"},                 // both in one name
      {"\xC2\xA7" "1.DAT", std::nullopt},                    // 0x15's symbol: back as the byte 0x15
      {"\xCE\xB2.DAT", std::nullopt},                        // only resembles 0xE1
      {"\xE6\x97\xA5.DAT", std::nullopt},                    // not in the code page
      {"\xFF\xCE\xB2.DAT", std::nullopt},                    // a bad byte does not make the rest any name
      {"A\\B.DAT", std::nullopt},                           // would be a directory and a name
      {std::string(200, '\xFF'), std::nullopt},              // 400 bytes when opened
  };
  for (const auto& c : cases) EXPECT_EQ(DosFormOfHostName(c.host), c.dos) << c.host;
}

TEST(DosNameKey, CapitalsAsTheProgramWritesThem) {
  EXPECT_EQ(DosNameKey("caf\x82 x\x84\x94\x81\xA4\x86\x87.dat"), "CAF\x90 X\x8E\x99\x9A\xA5\x8F\x80.DAT");
  EXPECT_EQ(DosNameKey("\x91\xFF"), "\x91\xFF");  // no other byte changes
}

TEST(DosPattern, Wildcards) {
  struct Case { const char* pattern; const char* name; bool matches; };
  const Case cases[] = {
      {"*.DAT", "RUN1.DAT", true},   {"*.DAT", "run1.dat", true},  {"*.DAT", "RUN1.DATA", false},
      {"*.DAT", "RUN1.PRN", false},  {"RUN?.DAT", "RUN7.DAT", true}, {"RUN?.DAT", "RUN.DAT", false},
      {"RUN?.DAT", "RUN12.DAT", false}, {"*.*", "README", true},    {"*.*", "A.B", true},
      {"*", "ANY.THING", true},      {"SETUP.PGM", "setup.pgm", true}, {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},    {"QM7*.TXT", "QM7ENG.TXT", true}, {"", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(DosPattern, ManyStarsStayFast) {
  EXPECT_FALSE(MatchesDosPattern(std::string(200, '*') + "B", std::string(5000, 'A')));
}

}  // namespace
}  // namespace qm
