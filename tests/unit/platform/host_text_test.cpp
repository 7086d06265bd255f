#include "platform/linux/host_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/linux_files.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

// A host name's bytes are text in the locale's encoding; the screen shows
// code page 437, and "?" for what it cannot show.
TEST(HostText, HostNamesAreDecodedFromTheirEncoding) {
  const struct {
    std::string name;
    const char* codeset;
    std::string shown;
  } cases[] = {
      {"/srv/plain", "ISO-8859-1", "/srv/plain"},
      {"REPORTS/B\xC3\xA9richte", "UTF-8", "REPORTS/B\x82richte"},
      {"REPORTS/B\xE9richte", "ISO-8859-1", "REPORTS/B\x82richte"},
      {"/home/j\xF6rg/\xA4", "ISO-8859-15", "/home/j\x94rg/?"},  // the euro sign is not in code page 437
      {"j\xC3\xB6rg/\xE2\x82\xAC\x01.prn", "utf8", "j\x94rg/??.prn"},
      {"C/\xFFX", "UTF-8", "C/?X"},                 // no character at all
      {"caf\xC3", "UTF-8", "caf?"},                 // a character cut off
      {"\xE9t\xE9", "ANSI_X3.4-1968", "?t?"},       // the C locale's, taken for UTF-8
      {"\xE9t\xE9", "NO-SUCH-CODESET", "?t?"},
      {"a\x85" "b", "ISO-8859-1", "a?b"},           // a control character of the codeset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " in " + c.codeset);
    EXPECT_EQ(ShownInCodePage(c.name, c.codeset), c.shown);
  }
}

// The locale of the environment for one test, the one before put back.
class LocaleOfTheEnvironment {
 public:
  explicit LocaleOfTheEnvironment(const char* locale) {
    if (const char* before = std::getenv("LC_ALL")) before_ = before;
    setenv("LC_ALL", locale, 1);
  }
  ~LocaleOfTheEnvironment() {
    if (before_)
      setenv("LC_ALL", before_->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> before_;
};

TEST(HostText, TheCLocaleCountsAsUtf8) {
  LocaleOfTheEnvironment c("C");
  EXPECT_EQ(LocaleCodeset(), "UTF-8");
  EXPECT_EQ(ShownHostName("B\xC3\xA9richte"), "B\x82richte");
}

// A listed name whose letters the DOS form does not show as the locale has
// them keeps the screen's form beside the name it opens by; in UTF-8 the DOS
// form is the screen's (a byte that is no character shown as the character
// it is typed with).
using HostTextListing = test::HostDirectory;

TEST_F(HostTextListing, AListedNameKeepsTheScreensForm) {
  put("DATA/b\xE9richte.dat", "x");
  put("DATA/run1.dat", "x");
  DriveMap drives;
  drives['C' - 'A'] = root.string();
  const struct {
    const char* codeset;
    std::vector<DirEntry> entries;
    std::string hostPath;
  } cases[] = {
      {"ISO-8859-1",
       {{"B\xE9RICHTE.DAT", false, "B\x82RICHTE.DAT"}, {"RUN1.DAT", false, ""}},
       "/DATA/b\x82richte.dat"},
      {"UTF-8", {{"B\xE9RICHTE.DAT", false, ""}, {"RUN1.DAT", false, ""}}, "/DATA/b?richte.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codeset);
    LinuxFiles files(drives, NewFileMethod::Link, c.codeset);
    EXPECT_EQ(files.listEntries("C:\\DATA\\*.DAT"), c.entries);
    EXPECT_EQ(files.hostPath("C:\\DATA\\B\xE9RICHTE.DAT"), root.string() + c.hostPath);
  }
}

}  // namespace
}  // namespace qm::host
