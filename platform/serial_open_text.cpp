/*
 * Parses a serial open text into settings, or gives nothing at the first part that does not fit.
 * ParseComOpenText() puts the text in capitals, checks the port prefix, splits the rest at commas
 * and reads four required fields, then options in whatever order they come. Settings for which no
 * option is given keep the defaults of ComSettings.
 */
#include "platform/serial_open_text.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace qm {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> fields(const std::string& s) {
  // Starts with one empty field, so a trailing comma yields an empty last field, which the parser
  // then refuses.
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == ',') {
      out.emplace_back();
    } else if (c != ' ') {
      // Blanks are dropped wherever they stand: "96 00" reads as 9600.
      out.back() += c;
    }
  }
  return out;
}

// A whole number of at most six digits, nothing else.
std::optional<int> number(std::string_view s) {
  // The digit and length tests keep std::stoi from throwing, since six digits fit an int.
  if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(std::string(s));
}

// The speeds a serial line can be set to.
bool knownSpeed(int baud) {
  static const int speeds[] = {50, 75, 110, 150, 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return std::find(std::begin(speeds), std::end(speeds), baud) != std::end(speeds);
}

// An option with an optional number after its two letters; a bare option is 0.
std::optional<int> optionValue(const std::string& option) {
  if (option.size() == 2) return 0;
  return number(std::string_view(option).substr(2));
}

}  // namespace

std::optional<ComSettings> ParseComOpenText(std::string_view text) {
  const std::string s = upper(text);
  if (s.size() < 5 || s.compare(0, 3, "COM") != 0 || s[3] < '1' || s[3] > '9' || s[4] != ':') return std::nullopt;
  ComSettings c;
  c.port = s[3] - '0';
  const std::vector<std::string> f = fields(s.substr(5));
  if (f.size() < 4) return std::nullopt;
  auto baud = number(f[0]);
  auto data = number(f[2]);
  auto stop = number(f[3]);
  // Each optional is tested before it is dereferenced, and the parity field's length before its
  // first character is taken.
  if (!baud || !knownSpeed(*baud) || f[1].size() != 1 || std::string("NEO").find(f[1][0]) == std::string::npos ||
      !data || *data < 5 || *data > 8 || !stop || (*stop != 1 && *stop != 2))
    return std::nullopt;
  c.baud = *baud;
  c.parity = f[1][0];
  c.dataBits = *data;
  c.stopBits = *stop;
  for (size_t i = 4; i < f.size(); ++i) {
    const std::string& o = f[i];
    // An empty field gives an empty name here, which is refused below as an unknown option.
    const std::string name = o.substr(0, 2);
    if (name == "CS" || name == "DS" || name == "CD") {
      auto ms = optionValue(o);
      // CD passes the same number test, though its value is not stored. "CS100" gives 100; when an
      // option is repeated, the last one counts.
      if (!ms || *ms > 65535) return std::nullopt;
      if (name == "CS") c.ctsTimeoutMs = *ms;
      if (name == "DS") c.dsrTimeoutMs = *ms;
    } else {
      return std::nullopt;
    }
  }
  return c;
}

}  // namespace qm
