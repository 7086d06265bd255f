#pragma once
// The instrument's 34-byte configuration block as arithmetic: its check
// (kind, reading width, over-range marker, reading count) and its decoding
// into scale, times, model designation, measured quantity and pictures, all
// written into the data set passed. No screen and no program context: the
// link shows the refusals, and the texts the block is decoded with come in.
#include <array>
#include <string>

#include "records/dataset.h"
#include "records/message_table.h"
#include "records/setup_records.h"

namespace qm {

using ConfigBlock = std::array<int, kConfigBlockLength>;

// The words of the operator's language that a decoded block holds.
struct BlockTexts {
  std::string second, minute, hour, day;  // the interval's unit and the duration headings
  std::array<std::string, 7> units;       // the units a block names by code 0 to 6
};
// The words of the message table that a decoded block holds.
BlockTexts BlockTextsOf(const MessageTable& messages);

// The readings the block announces (bytes 32 and 33, high byte first).
int AnnouncedReadingCount(const ConfigBlock& b);
// Whether the block is of the kind (49) whose instrument number stands for
// the third identification text of a read, which is then not asked.
bool IdText3IsInstrumentNumber(const ConfigBlock& b);
// Whether the block is of the instrument whose one-byte readings keep two
// decimals below 1000 whatever their range: kind 81 with byte 2 of 0x10.
bool ReadingsKeepTwoDecimals(const ConfigBlock& b);
// The bytes the live display takes for a full scale the operator typed, when
// no block arrived: those of that instrument (kind and byte 2), so that the
// typed scale gets its pictures. The other bytes stay as they are.
void SetBlockForTypedFullScale(ConfigBlock& b);

enum class BlockCheck { Accepted, UnknownKind, NoReadings };
// Takes the reading width and the over-range marker from the block and,
// `withReadings`, its reading count, with the readings sized anew. An
// unknown kind changes nothing; a block that announces no readings sets the
// count of 0 and leaves the readings as they were. Without readings (the
// live display) the count is never looked at.
BlockCheck CheckConfigBlock(DataSet& d, bool withReadings);

// Sets every derived value that the check leaves; error 11 when the block's
// ticks per second are 0, error 6 for a value beyond 16 bits.
void DecodeConfigBlock(DataSet& d, const QuantityTypes& types, const BlockTexts& texts);
// The block of a data set decoded once more, after a language change, so
// that the texts it takes from `texts` (the interval unit, the duration
// headings, a unit the block names) are in the language in use. What the
// data set has made its own stays: its readings, reading width, full scale
// and level (which carry an offset), reading pictures, and the quantity's
// name and a unit taken from the setup. A block that cannot be decoded keeps
// every value as it was. Nothing is done without a data set.
void DecodeConfigBlockAgain(DataSet& d, const QuantityTypes& types, const BlockTexts& texts);

// The data set held, decoded from its block as a load decodes it, with its
// offset kept: the main menu sets the reading width back to one byte on every
// entry (the live display expects one-byte readings), so going on to the data
// output menu with the data set takes the width from the block again and
// every value that hangs on it. The readings are not touched. Nothing is done
// without a data set; a block that cannot be decoded keeps every value.
void DecodeHeldDataSet(DataSet& d, const QuantityTypes& types, const BlockTexts& texts);

// The interval in its unit (seconds below a minute, minutes below an hour,
// else hours) and its label, and the duration headings, from intervalSeconds.
void SetIntervalUnit(DataSet& d, const BlockTexts& texts);
// The duration headings alone, for a data set that brings its interval's
// unit with it.
void SetDurationHeadings(DataSet& d, const BlockTexts& texts);

// The measured quantity from the setup's type tables / from the block itself.
void TypeFromCode(DataSet& d, const QuantityTypes& types);
void TypeFromBlock(DataSet& d, const BlockTexts& texts);

}  // namespace qm
