#include "link/reading_pictures.h"

#include <cmath>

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

std::string TwoDigits(double n) {
  std::string text = PlainForm(n);
  return text.size() < 2 ? "0" + text : text;
}

// The last `count` characters of `count` blanks followed by `text`: right-aligned,
// cut on the left when too long.
std::string LastOf(const std::string& text, size_t count) {
  const std::string padded = std::string(count, ' ') + text;
  return padded.substr(padded.size() - count);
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

  const std::string minutesAndSeconds = ":" + TwoDigits(m) + ":" + TwoDigits(sec);
  if (seconds) {
    std::string text = PlainForm(h) + minutesAndSeconds;
    return {text, LastOf(text, 9)};
  }
  const std::string dayText = PlainForm(days), hourText = TwoDigits(h);
  const std::string shortText = d.intervalSeconds < 3600
                                    ? LastOf(dayText, 3) + ":" + hourText + ":" + TwoDigits(m)
                                    : LastOf(dayText, 6) + ":" + hourText;
  return {dayText + ":" + hourText + minutesAndSeconds, shortText};
}

}  // namespace qm
