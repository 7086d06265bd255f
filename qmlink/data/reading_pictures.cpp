#include "data/reading_pictures.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "config/textforms.h"
#include "data/config_block_decoding.h"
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

// The long form of a duration, built in place: every row of a table or
// chart writes a time, so its few fields are written straight into a small
// buffer rather than appended to a string piece by piece.
class FieldText {
 public:
  // The plain text of a whole number.
  void plain(long long n) { end_ = std::to_chars(end_, chars_ + sizeof chars_, n).ptr; }
  // The two-digit text: a leading 0 below 10.
  void twoDigits(long long n) {
    if (n >= 0 && n < 10) *end_++ = '0';
    plain(n);
  }
  void colon() { *end_++ = ':'; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - chars_); }
  std::string_view view() const { return {chars_, size()}; }

 private:
  // Whole seconds below 10^15 take four fields of at most 14 characters.
  char chars_[64];
  char* end_ = chars_;
};

// The quotient rounded down, for a positive divisor: -1 / 60 is -1.
long long FloorDivide(long long n, long long divisor) {
  const long long q = n / divisor;
  return q * divisor > n ? q - 1 : q;
}

// Appends the last `count` characters of `count` blanks followed by `text`:
// right-aligned, cut on the left when too long.
void AppendLastOf(std::string& out, std::string_view text, size_t count) {
  if (text.size() >= count) {
    out.append(text.substr(text.size() - count));
  } else {
    out.append(count - text.size(), ' ').append(text);
  }
}

}  // namespace

void ChooseReadingFormat(DataSet& d) {
  const double largest = d.maxCount * d.unitsPerCount;
  // This instrument's one-byte readings keep two decimals below 1000 whatever
  // their range.
  if (ReadingsKeepTwoDecimals(d.configBlock) && largest < 1000) return Use(d, kPictures[3]);
  for (const Pictures& row : kPictures)
    if (largest < row.below) return Use(d, row);
  Use(d, kLargest);
}

bool ChooseReadingFormatWithDecimals(DataSet& d, int decimals) {
  const auto decimalsOf = [](std::string_view picture) {
    const size_t point = picture.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  };
  for (const Pictures* row : {&kPictures[0], &kPictures[1], &kPictures[2], &kPictures[3], &kPictures[4], &kLargest}) {
    if (decimalsOf(row->reading) != decimals) continue;
    Use(d, *row);
    return true;
  }
  return false;
}

DurationTexts FormatDuration(const DataSet& d, float durationTicks) {
  if (d.ticksPerSecond == 0) throw RunTimeError(kDivisionByZero);
  const double s = std::floor(static_cast<double>(durationTicks) / d.ticksPerSecond);
  // Far beyond any instrument's counters; keeps the digit texts whole numbers.
  if (!(std::fabs(s) < 1e15)) throw RunTimeError(kOverflow);

  // Whole seconds below 10^15 are exact as integers, and integer division
  // gives the same quotients as dividing the doubles and taking the floor.
  const long long whole = static_cast<long long>(s);
  const bool seconds = d.intervalSeconds < 60;
  const long long days = FloorDivide(whole, 86400);
  // A short interval counts all hours, days included; longer ones show days.
  const long long withinDay = seconds ? whole : whole - 86400 * days;
  const long long h = FloorDivide(withinDay, 3600);
  const long long m = FloorDivide(withinDay - 3600 * h, 60);
  const long long sec = withinDay - 3600 * h - 60 * m;

  FieldText text;
  if (seconds) {
    text.plain(h);
  } else {
    text.plain(days);
    text.colon();
    text.twoDigits(h);
  }
  const size_t minutes = text.size();  // where ":" and the minutes begin
  text.colon();
  text.twoDigits(m);
  text.colon();
  text.twoDigits(sec);

  DurationTexts t;
  const std::string_view all = text.view();
  t.durationText.assign(all);
  if (seconds) {
    AppendLastOf(t.shortDurationText, all, 9);
    return t;
  }
  // Days right-aligned in 3 (then hours and minutes) or 6 (then hours).
  const size_t dayLength = all.find(':');
  const bool withMinutes = d.intervalSeconds < 3600;
  AppendLastOf(t.shortDurationText, all.substr(0, dayLength), withMinutes ? 3 : 6);
  t.shortDurationText.append(all.substr(dayLength, (withMinutes ? minutes + 3 : minutes) - dayLength));
  return t;
}

}  // namespace qm
