#pragma once
// The exchange with the instrument: the wake-up, the acknowledged reception
// of the configuration block and the readings, and the live display.
#include "exchange/exchange.h"  // the places the error reports name (kFirstOpening ...)
#include "link/config_block.h"
#include "data/reading_pictures.h"
#include "program.h"

namespace qm {


// What one exchange with the instrument is for.
enum class ReadMode {
  Transfer,  // the block and the readings: a new data set
  Live,      // the block (or a typed full scale), then the live display
  RawDump,   // the block shown as it came (the service keys); owed to the
             // next block that arrives or is loaded while none arrives
};

// One exchange with the instrument. Returns with the new data set in memory
// (a transfer) or after the live display; a time-out, a refused block and
// the raw dump end by entering the main menu.
void ReadInstrument(Program& p, ReadMode mode);

// The live display: the instructions before the exchange, the typed full
// scale when the instrument sends no block, and the display itself.
void ShowLiveIntro(Program& p);
void ManualFullScale(Program& p);
void LiveDisplay(Program& p);

}  // namespace qm
