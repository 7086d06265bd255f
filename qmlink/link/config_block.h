#pragma once
// The instrument's configuration block as the program takes it: checked when
// it arrives or is loaded, with the raw dump and the refusals on the screen,
// and decoded into the data set in memory in the operator's language. The
// arithmetic is data/config_block_decoding.h.
#include "data/config_block_decoding.h"
#include "program.h"

namespace qm {

// Shows the block instead while a raw dump is owed (link.rawDumpOwed). Ends by
// entering the main menu (a MenuTransfer) after the raw dump, for an unknown
// kind and, outside the live display, for a block that announces no readings.
void CheckConfigBlock(Program& p, bool forLiveDisplay = false);
// The two ends of that check, for a block whose check was made elsewhere:
// the block of p.data shown as it came (the raw dump, then the main menu),
// and a refusal's notice (then the main menu; nothing for an accepted block).
[[noreturn]] void ShowRawDump(Program& p);
void RefuseBlock(Program& p, BlockCheck check);
// The block of p.data decoded with the setup's type tables and the message
// table; see the DataSet forms for the errors and what stays.
void DecodeConfigBlock(Program& p);
void DecodeConfigBlockAgain(Program& p);
void DecodeHeldDataSet(Program& p);

}  // namespace qm
