#pragma once
// The instrument's 34-byte configuration block: checked when it arrives or is
// loaded (kind, reading width, over-range marker, reading count), and decoded
// into scale, times, model designation, measured quantity and pictures.
#include "program.h"

namespace qm {

// Shows the block instead when rawDumpMode is set. Ends by entering the main
// menu (a MenuTransfer) after the raw dump, for an unknown kind and, outside
// the live display, for a block that announces no readings.
void CheckConfigBlock(Program& p);
// Sets every derived value that CheckConfigBlock leaves; error 11 when the
// block's ticks per second are 0, error 6 for a value beyond 16 bits.
void DecodeConfigBlock(Program& p);
// The block of the data set in memory decoded once more, after a language
// change, so that the texts it takes from the message table (the interval
// unit, the duration headings, a unit the block names) are in the language in
// use. What the data set has made its own stays: its readings, reading width,
// full scale and level (which carry an offset), reading pictures, and the
// quantity's name and a unit taken from the setup. A block that cannot be
// decoded keeps every value as it was. Nothing is done without a data set.
void DecodeConfigBlockAgain(Program& p);
// The measured quantity from the setup's type tables / from the block itself.
void TypeFromCode(Program& p);
void TypeFromBlock(Program& p);

}  // namespace qm
