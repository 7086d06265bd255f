#include "link/reading_pictures.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {


struct Pictures {
  double below;  // the row serves a largest value below this
  const char* reading;
  const char* shortReading;
  int code;
};

// The fewer places a reading needs before the point, the more it gets after.
constexpr Pictures kPictures[] = {
    {1, ".#####", ".#####", 13},  {10, "#.####", ".####", 12}, {100, "##.###", ".###", 11},
    {1000, "###.##", "#.##", 10}, {10000, "####.#", "##.##", 9},
};
constexpr Pictures kLargest = {0, "######", "##.#", 8};

void Use(DataSet& d, const Pictures& row) {
  d.readingFormat = row.reading;
  d.shortReadingFormat = row.shortReading;
  d.readingFormatCode = row.code;
}

// The plain text of a whole number (below 10^15, so every digit is exact).
// Every row of a table or chart writes a time, so the digits are made here
// directly rather than through PlainForm.
void AppendPlain(std::string& text, double n) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(n)).ptr);
}

// The two-digit text: a leading 0 below 10.
void AppendTwoDigits(std::string& text, double n) {
  if (n >= 0 && n < 10) text += '0';
  AppendPlain(text, n);
}

// The last `count` characters of `count` blanks followed by `text`: right-aligned,
// cut on the left when too long.
std::string LastOf(std::string_view text, size_t count) {
  if (text.size() >= count) return std::string(text.substr(text.size() - count));
  return std::string(count - text.size(), ' ').append(text);
}

}  // namespace

void ChooseReadingFormat(DataSet& d) {
  const double largest = d.maxCount * d.unitsPerCount;
  // This instrument's one-byte readings keep two decimals below 1000 whatever
  // their range.
  if (d.configBlock[0] == 81 && d.configBlock[2] == 16 && largest < 1000) return Use(d, kPictures[3]);
  for (const Pictures& row : kPictures)
    if (largest < row.below) return Use(d, row);
  Use(d, kLargest);
}

DurationTexts FormatDuration(const DataSet& d, float durationTicks) {
  if (d.ticksPerSecond == 0) throw RunTimeError(kDivisionByZero);
  const double s = std::floor(static_cast<double>(durationTicks) / d.ticksPerSecond);
  // Far beyond any instrument's counters; keeps the digit texts whole numbers.
  if (!(std::fabs(s) < 1e15)) throw RunTimeError(kOverflow);

  const bool seconds = d.intervalSeconds < 60;
  const double days = std::floor(s / 86400);
  // A short interval counts all hours, days included; longer ones show days.
  const double withinDay = seconds ? s : s - 86400 * days;
  const double h = std::floor(withinDay / 3600);
  const double m = std::floor((withinDay - 3600 * h) / 60);
  const double sec = withinDay - 3600 * h - 60 * m;

  DurationTexts t;
  std::string& text = t.durationText;
  if (seconds) {
    AppendPlain(text, h);
  } else {
    AppendPlain(text, days);
    text += ':';
    AppendTwoDigits(text, h);
  }
  const size_t minutes = text.size();  // where ":" and the minutes begin
  text += ':';
  AppendTwoDigits(text, m);
  text += ':';
  AppendTwoDigits(text, sec);
  if (seconds) {
    t.shortDurationText = LastOf(text, 9);
    return t;
  }
  // Days right-aligned in 3 (then hours and minutes) or 6 (then hours).
  const std::string_view all = text;
  const size_t dayLength = all.find(':');
  const bool withMinutes = d.intervalSeconds < 3600;
  t.shortDurationText = LastOf(all.substr(0, dayLength), withMinutes ? 3 : 6);
  t.shortDurationText.append(all.substr(dayLength, (withMinutes ? minutes + 3 : minutes) - dayLength));
  return t;
}

}  // namespace qm
