#pragma once
// The setup screens of the operator interface: the colours, the warning
// sound and the names and units of the measured quantities.
namespace qm {

struct Program;

void ColourSetup(Program& p);
void WarningSoundScreen(Program& p);
void QuantityNamesScreen(Program& p);

// The 16 quantity names and units in two columns inside the frame of the
// quantity names screen, and the question for the list number below them.
void ShowQuantityTable(Program& p);

}  // namespace qm
