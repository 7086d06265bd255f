#include "data/config_block_decoding.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "config/textforms.h"
#include "data/dataset.h"
#include "data/reading_pictures.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

// A hex character read as a decimal digit: a letter counts as 0.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
// HexText drops leading zeros, so this is the high digit only from 16 up: 37 (hex 25) gives "2",
// but 5 gives "5".
char FirstHexChar(int byte) { return HexText(byte)[0]; }
int LastHexDigit(int byte) { return byte & 0xF; }
int LastHexDigitValue(int byte) { return LastHexDigit(byte) <= 9 ? LastHexDigit(byte) : 0; }

std::string LastChars(const std::string& text, size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

double Divide(double x, double y) {
  // A zero divisor becomes a run-time error here; a floating-point division would carry on with
  // infinity or NaN.
  if (y == 0) throw RunTimeError(kDivisionByZero);
  return x / y;
}

// A time counter of `bytes` bytes from `first` on, high byte first, held as
// the instrument's single-precision count.
float Counter(const ConfigBlock& b, int first, int bytes) {
  // Summed in double, where four bytes stay exact, and rounded once at the end: bytes 1, 0, 0, 1
  // make 16777217, which a float holds as 16777216.
  double count = 0;
  for (int i = first; i < first + bytes; ++i) count = 256 * count + b[i];
  return static_cast<float>(count);
}

// The first hex digit of byte 2 selects the width. overRangeFlag must be decided before the call,
// since without it the earlier overRangeCount stays.
void SetReadingWidth(DataSet& d) {
  switch (DigitValue(FirstHexChar(d.configBlock[2]))) {
    case 1:
      d.fullScaleCounts = 200;
      d.maxCount = 255;
      if (d.overRangeFlag) d.overRangeCount = 255;
      break;
    case 2:
      d.fullScaleCounts = 1000;
      d.maxCount = 1024;
      if (d.overRangeFlag) d.overRangeCount = 1025;
      break;
    default:
      break;  // an unknown width leaves the earlier one
  }
}

void SetTimes(DataSet& d) {
  const ConfigBlock& b = d.configBlock;
  d.timeText1 = FormatDuration(d, Counter(b, 19, 4)).durationText;
  // Two-byte instruments keep the low byte of their level in byte 24.
  d.timeText2 = FormatDuration(d, d.fullScaleCounts < 1000 ? Counter(b, 24, 4) : Counter(b, 25, 3)).durationText;
  const float total = Counter(b, 28, 4);
  d.totalTicks = total;
  d.timeText3 = FormatDuration(d, total).durationText;
}

// Hex texts of bytes 3 to 6; the 2nd and 4th end up with two characters.
void SetHexTexts(DataSet& d) {
  for (int k = 0; k < 4; ++k) {
    std::string text = HexText(d.configBlock[k + 3]);
    // A text that reads as less than 10 is rebuilt from "0" and its last character: byte 7 gives
    // "07", while hex 12 stays "12".
    if (k % 2 == 1 && TextToNumber(text) < 10) text = "0" + text.substr(text.size() - 1);
    d.configHexText[k] = std::move(text);
  }
}

// Needs configHexText filled. With byte 0 at 81, a first hex digit of 1 in byte 1, and bytes 5 and
// 6 holding hex 60 and 07, the result is "6007/2K". A memory size left at "0" is not appended.
void SetModelDesignation(DataSet& d) {
  const ConfigBlock& b = d.configBlock;
  d.instrumentNumber = d.configHexText[0] + LastChars(d.configHexText[1], 2);
  const std::string model = LastChars(d.configHexText[3], 2);
  switch (DigitValue(FirstHexChar(b[1]))) {
    case 2: d.modelDesignation = "KT-" + model; break;
    case 3: d.modelDesignation = "VW-" + model; break;
    case 4: d.modelDesignation = "HZQ-" + model; break;
    case 5: d.modelDesignation = std::string("FX-") + FirstHexChar(b[4]) + model; break;
    default: d.modelDesignation = d.configHexText[2] + model; break;
  }
  static const char* const kMemorySizes[] = {"/4K", "/8K", "/16K", "/32K"};
  d.memorySizeText = "0";
  if (b[0] == 81) d.memorySizeText = "/2K";
  const int sizeCode = LastHexDigitValue(b[2]);
  if (b[0] == 144 && sizeCode < 4) d.memorySizeText = kMemorySizes[sizeCode];
  if (d.memorySizeText != "0") d.modelDesignation += d.memorySizeText;
}

// Whether the block names the measured quantity itself, rather than by a
// code into the setup's type tables.
bool TypeInBlock(const DataSet& d) {
  // The number ends at the first character that cannot belong to it, so "6007/2K" counts as 6007,
  // and a designation starting with letters, such as "KT-07", as 0.
  const double model = TextToNumber(d.modelDesignation);
  return model == 247 || (model >= 6000 && model <= 6999 && d.configBlock[0] == 81);
}

void SetType(DataSet& d, const QuantityTypes& types, const BlockTexts& texts) {
  if (TypeInBlock(d))
    TypeFromBlock(d, texts);
  else
    TypeFromCode(d, types);
}

std::string Joined(std::initializer_list<const std::string*> words) {
  std::string text;
  for (const std::string* word : words) text += (text.empty() ? "" : ":") + *word;
  return text;
}

}  // namespace

// The order follows the fields of BlockTexts, and the last seven messages stand at the unit codes
// 0 to 6; moving one would give a block the wrong unit.
BlockTexts BlockTextsOf(const MessageTable& messages) {
  return {messages(40), messages(41), messages(42), messages(65),
          {messages(234), messages(188), messages(189), messages(190), messages(191), messages(199), messages(200)}};
}

// The short heading drops what a longer interval makes needless: at 1800 seconds it ends with the
// minutes, at 3600 with the hours. Below a minute both are the same and have no day.
void SetDurationHeadings(DataSet& d, const BlockTexts& t) {
  if (d.intervalSeconds < 60) {
    d.durationHeading = d.shortDurationHeading = Joined({&t.hour, &t.minute, &t.second});
    return;
  }
  d.durationHeading = Joined({&t.day, &t.hour, &t.minute, &t.second});
  d.shortDurationHeading = d.intervalSeconds < 3600 ? Joined({&t.day, &t.hour, &t.minute}) : Joined({&t.day, &t.hour});
}

void SetIntervalUnit(DataSet& d, const BlockTexts& t) {
  SetDurationHeadings(d, t);
  if (d.intervalSeconds < 60) {
    d.intervalInUnit = d.intervalSeconds;
    d.intervalUnitLabel = t.second;
  } else if (d.intervalSeconds < 3600) {
    // Rounds to the nearest whole unit, halves to even: both 90 and 150 seconds become 2 minutes.
    d.intervalInUnit = ToInteger(d.intervalSeconds / 60.0);
    d.intervalUnitLabel = t.minute;
  } else {
    d.intervalInUnit = ToInteger(d.intervalSeconds / 3600.0);
    d.intervalUnitLabel = t.hour;
  }
}

int AnnouncedReadingCount(const ConfigBlock& b) { return 256 * b[32] + b[33]; }

bool IdText3IsInstrumentNumber(const ConfigBlock& b) { return b[0] == 49; }

bool ReadingsKeepTwoDecimals(const ConfigBlock& b) { return b[0] == 81 && b[2] == 16; }

void SetBlockForTypedFullScale(ConfigBlock& b) {
  b[0] = 81;
  b[2] = 16;
}

BlockCheck CheckConfigBlock(DataSet& d, bool withReadings) {
  const ConfigBlock& b = d.configBlock;
  // The kind is checked before anything is set, so a refused block leaves the
  // data set's values as they were.
  if (b[0] != 49 && b[0] != 81 && b[0] != 144) return BlockCheck::UnknownKind;
  // Stays in force unless the block has the over-range flag and a known width. It lies above
  // either maxCount.
  d.overRangeCount = 2000;
  // Must precede SetReadingWidth, which reads the flag.
  d.overRangeFlag = LastHexDigit(b[1]) == 0;
  SetReadingWidth(d);
  if (!withReadings) return BlockCheck::Accepted;
  d.readingCount = AnnouncedReadingCount(b);
  if (d.readingCount <= 0) return BlockCheck::NoReadings;
  SizeValues(d);
  d.lastReadingIndex = d.readingCount - 1;
  return BlockCheck::Accepted;
}

void DecodeConfigBlock(DataSet& d, const QuantityTypes& types, const BlockTexts& texts) {
  const ConfigBlock& b = d.configBlock;
  // Bytes 10 and 11 are units and tenths, byte 12 the power of ten: 2, 5, 1 give 25, which over
  // 1000 counts is 0.025 per count.
  d.fullScale = (b[10] + b[11] / 10.0) * std::pow(10.0, b[12]);
  d.unitsPerCount = Divide(d.fullScale, d.fullScaleCounts);
  d.ticksPerSecond = b[7];
  d.intervalTicks = ToInteger(256.0 * b[8] + b[9]);
  d.intervalTicksText = ShortForm(d.intervalTicks);
  d.intervalSeconds = ToInteger(Divide(d.intervalTicks, d.ticksPerSecond));
  // The wide format has a two-byte level: 1 and 0 are 256 counts, or 6.4 at 0.025 per count.
  d.levelValue = d.unitsPerCount * (d.fullScaleCounts == 1000 ? 256.0 * b[23] + b[24] : b[23]);
  SetTimes(d);
  SetHexTexts(d);
  SetModelDesignation(d);
  SetType(d, types, texts);
  SetIntervalUnit(d, texts);
  ChooseReadingFormat(d);
}

namespace {

// The held data set's block decoded anew with its width, the readings never
// copied or touched; returns the data set as it was before, or nothing when
// the decoding failed and put it back (the block decoded before, so that
// should not happen). Without a data set nothing is done.
std::optional<DataSet> DecodeHeld(DataSet& d, const QuantityTypes& types, const BlockTexts& texts) {
  if (!HoldsDataSet(d)) return std::nullopt;
  std::vector<std::int16_t> readings = std::move(d.readings);
  DataSet before = d;
  const auto restore = [&] {
    d = before;
    d.readings = std::move(readings);
  };
  try {
    // The width the block gives, which the main menu has set back on its entry.
    SetReadingWidth(d);
    DecodeConfigBlock(d, types, texts);
  } catch (const RunTimeError&) {
    restore();
    return std::nullopt;
  } catch (...) {
    restore();
    throw;
  }
  d.readings = std::move(readings);
  return before;
}

}  // namespace

void DecodeConfigBlockAgain(DataSet& d, const QuantityTypes& types, const BlockTexts& texts) {
  const std::optional<DataSet> before = DecodeHeld(d, types, texts);
  if (!before) return;
  d.fullScaleCounts = before->fullScaleCounts;
  d.maxCount = before->maxCount;
  d.overRangeCount = before->overRangeCount;
  d.fullScale = before->fullScale;
  d.unitsPerCount = before->unitsPerCount;
  d.levelValue = before->levelValue;
  d.readingFormat = before->readingFormat;
  d.shortReadingFormat = before->shortReadingFormat;
  d.readingFormatCode = before->readingFormatCode;
  d.currentTypeName = before->currentTypeName;
  if (!TypeInBlock(d)) d.currentTypeUnit = before->currentTypeUnit;
}

void DecodeHeldDataSet(DataSet& d, const QuantityTypes& types, const BlockTexts& texts) {
  if (!DecodeHeld(d, types, texts)) return;
  // The offset shifted the readings, the level and the full scale; the
  // decoding gives the last two without it.
  d.levelValue += d.offsetValue;
  d.fullScale += d.offsetValue;
}

void TypeFromCode(DataSet& d, const QuantityTypes& types) {
  // Codes run from 1 to 16, the table index from 0 to 15: a last hex digit of A gives code 11 and
  // entry 10.
  d.typeCode = LastHexDigit(d.configBlock[4]) + 1;
  const QuantityType& type = types[static_cast<size_t>(d.typeCode - 1)];
  d.currentTypeName = type.name;
  d.currentTypeUnit = type.unit;
}

void TypeFromBlock(DataSet& d, const BlockTexts& texts) {
  d.currentTypeName.clear();
  // Zeros and blanks are left out wherever they stand, so a blank between two letters closes up.
  for (int i = 14; i <= 18; ++i)
    if (d.configBlock[i] != 0 && d.configBlock[i] != 32) d.currentTypeName += static_cast<char>(d.configBlock[i]);
  const int unit = d.configBlock[13];
  // A code without a text is shown as its number, with the sign blank in front: 9 becomes " 9".
  d.currentTypeUnit = unit >= 0 && unit <= 6 ? texts.units[static_cast<size_t>(unit)] : ShortForm(unit);
}

}  // namespace qm
