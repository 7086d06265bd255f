/*
 * Checks ParseComOpenText, which reads a text such as "COM1:9600,N,8,1,CS100" into port settings
 * or refuses it. Parse() copies the result into a local Settings, whose equality and printing let
 * a whole row be compared at once. An empty optional stands for a refused text.
 */
#include "platform/serial_open_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qm {
namespace {

struct Settings {
  int port, baud;
  char parity;
  int dataBits, stopBits, ctsMs, dsrMs;
};

// Passes a refusal on as an empty optional, so good and bad texts share one table.
std::optional<Settings> Parse(const std::string& text) {
  const auto c = ParseComOpenText(text);
  if (!c) return std::nullopt;
  return Settings{c->port, c->baud, c->parity, c->dataBits, c->stopBits, c->ctsTimeoutMs, c->dsrTimeoutMs};
}

bool operator==(const Settings& a, const Settings& b) {
  return a.port == b.port && a.baud == b.baud && a.parity == b.parity && a.dataBits == b.dataBits &&
         a.stopBits == b.stopBits && a.ctsMs == b.ctsMs && a.dsrMs == b.dsrMs;
}

// It stands in the unnamed namespace beside Settings, where googletest's lookup finds it.
void PrintTo(const Settings& s, std::ostream* out) {
  *out << "COM" << s.port << ":" << s.baud << "," << s.parity << "," << s.dataBits << "," << s.stopBits
       << " cts " << s.ctsMs << " dsr " << s.dsrMs;
}

TEST(SerialOpenTextTest, TextsGiveTheirSettingsOrAreRefused) {
  struct Case { std::string text; std::optional<Settings> settings; };
  // Lower case is accepted and the parity comes back as a capital. CD is accepted but changes
  // neither timeout. The largest timeout is 65535; 65536 is refused, not cut down.
  const Case cases[] = {
      // DS without a number: DSR is never looked at.
      {"COM1:9600,N,8,1,DS,CD,CS100", Settings{1, 9600, 'N', 8, 1, 100, 0}},
      // Without options both lines are awaited for a second.
      {"COM2:1200,N,8,1", Settings{2, 1200, 'N', 8, 1, 1000, 1000}},
      {"com3:4800,e,7,2,cs0,ds250", Settings{3, 4800, 'E', 7, 2, 0, 250}},
      {"COM9:300,O,5,1,CD", Settings{9, 300, 'O', 5, 1, 1000, 1000}},
      {"COM1:600,N,8,1,CS65535", Settings{1, 600, 'N', 8, 1, 65535, 1000}},
      {"COMX:9600,N,8,1", std::nullopt},
      {"COM0:9600,N,8,1", std::nullopt},
      {"COM1 9600,N,8,1", std::nullopt},
      {"COM1:1234,N,8,1", std::nullopt},
      {"COM1:9600,X,8,1", std::nullopt},
      {"COM1:9600,N,9,1", std::nullopt},
      {"COM1:9600,N,8,3", std::nullopt},
      {"COM1:9600,N,8", std::nullopt},
      {"COM1:9600,N,8,1,XY", std::nullopt},
      {"COM1:9600,N,8,1,CSX", std::nullopt},
      {"COM1:9600,N,8,1,CS65536", std::nullopt},
      {"", std::nullopt},
  };
  // Optionals are equal when both are empty or both hold equal settings.
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.settings) << c.text;
}

TEST(SerialOpenTextTest, EverySpeedOfTheSetupIsAccepted) {
  for (int baud : {300, 600, 1200, 2400, 4800, 9600}) {
    const auto settings = ParseComOpenText("COM1:" + std::to_string(baud) + ",N,8,1,DS,CD,CS100");
    // Ends the test on a refusal, before the empty optional would be dereferenced.
    ASSERT_TRUE(settings) << baud;
    EXPECT_EQ(settings->baud, baud);
  }
}

}  // namespace
}  // namespace qm
