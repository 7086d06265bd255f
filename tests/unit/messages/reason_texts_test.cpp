#include "messages/reason_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "messages/own_texts.h"
#include "platform/host_errors.h"

namespace qm {
namespace {

constexpr Reason kFirst = Reason::NoSuchFileOrDirectory, kLast = Reason::JobSignal;

std::string LanguageFile(std::string_view code) { return "QM7" + std::string(code) + ".TXT"; }

// The placeholders of a reason's words, in order.
std::string Placeholders(std::string_view words) {
  std::string found;
  for (std::size_t at = words.find('{'); at != std::string_view::npos; at = words.find('{', at + 1))
    found += words.substr(at, 3);
  return found;
}

// Every reason has words of its own in every language, which name what the
// English words name; German, which shares no reason's words with English,
// shows a reason the table leaves out.
TEST(ReasonTexts, EveryReasonIsWordedInEveryLanguage) {
  for (int id = static_cast<int>(kFirst); id <= static_cast<int>(kLast); ++id) {
    const Reason reason = static_cast<Reason>(id);
    const std::string_view english = EnglishWords(reason);
    SCOPED_TRACE(std::string(english));
    ASSERT_FALSE(english.empty());
    EXPECT_NE(ReasonWordsIn(reason, "QM7DEU.TXT"), english);
    for (std::string_view code : kOwnTextLanguages) {
      const std::string_view words = ReasonWordsIn(reason, LanguageFile(code));
      EXPECT_FALSE(words.empty()) << code;
      EXPECT_EQ(Placeholders(words), Placeholders(english)) << code;
    }
  }
  EXPECT_EQ(ReasonWordsIn(Reason::NoSpaceLeft, "QM7ENG.TXT"), "no space left on the device");
  EXPECT_EQ(ReasonWordsIn(Reason::NoSpaceLeft, "OTHER.TXT"), "no space left on the device");
  EXPECT_EQ(ReasonWordsIn(Reason::NoSpaceLeft, "qm7deu.txt"), "kein Platz mehr auf dem Ger\x84t");
}

// The line in the operator's language: the reason worded, the nested system
// reason too, the host name shortened to the width.
TEST(ReasonTexts, TheLineIsInTheLanguageInUse) {
  RunTimeError start(kDeviceUnavailable, Reason::JobCannotStart, ENOENT);
  start.knownAs = "LPT3";
  start.hostName = "command:lp";
  RunTimeError status(kDeviceFault, Reason::JobStatus, 3);
  status.knownAs = "LPT1";
  status.hostName = "command:/srv/" + std::string(80, 'q') + "/job";
  const struct {
    const RunTimeError& error;
    const char* language;
    std::string line;
  } cases[] = {
      {start, "QM7DEU.TXT", "LPT3 = command:lp: Auftrag startet nicht (Datei oder Verzeichnis fehlt)"},
      {status, "QM7ENG.TXT", "LPT1 = command:/srv/.../job: the print job ended with status 3"},
      {status, "QM7SWD.TXT", "LPT1 = command:/srv/.../job: utskriftsjobbet avslutades med status 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DetailInLanguage(c.error, c.language, 79), c.line);
  }
}

}  // namespace
}  // namespace qm
