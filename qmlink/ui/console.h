#pragma once
// The routines through which every screen writes to the text screen and reads
// the keyboard: cursor, colour modes, the two-tone signal, prompt-row blanking
// and the ways of waiting for keys.
#include <optional>
#include <string>
#include <string_view>

#include "program.h"

namespace qm {

// Colour modes of SetColour.
enum ColourMode { kInverse = -1, kInvisible = 0, kNormal = 1, kHighlight = 2, kAccent = 3,
                  kBlinkHighlight = -2, kBlinkAccent = -3 };

void SetCursor(Program& p, int row, int column, int visible);
void SetColour(Program& p, int mode);
void Beep(Program& p);
void ClearPromptLines(Program& p, int row);
void ClearScreen(Program& p);
// Every wait for a key the program acts on (WaitKey, ReadKey, WaitEnter,
// PollAnswer, ReadMenuKey) takes Ctrl-C as the exit question (AskToEnd):
// "yes" throws ExitConfirmed, "no" puts the bottom row, the colours and the
// cursor back and the wait goes on. A flush and TakeWaitingKey ask nothing.
void FlushKeys(Program& p);
// Waits for a key (type-ahead discarded) and returns it.
std::string WaitKey(Program& p);
// Waits for the next key without discarding type-ahead (the line editor's read).
std::string ReadKey(Program& p);
void WaitEnter(Program& p);
// The key waiting, if there is one; nothing is waited for.
std::optional<std::string> TakeWaitingKey(Program& p);
// Answer polling: reads keys (typed-ahead ones included, none discarded) until
// one's upper-case form equals one of the answers; returns its index.
int PollAnswer(Program& p, std::initializer_list<std::string_view> answers);
// The exit question on the bottom row: message 179 and the two answer
// letters, the signal, and answer polling (Ctrl-C is no answer there). When
// the data set is a read not saved, the row above says so. The rows are
// blank afterwards. True when the operator confirms.
bool AskToEnd(Program& p);
// The numeric value of a menu key: a digit gives 0 to 9, every other key 0.
int KeyValue(const std::string& key);
// A menu's key: waits for one (type-ahead discarded) and returns it; KeyValue
// gives its digit value.
std::string ReadMenuKey(Program& p);

// The column at which `text` starts when centred on the screen's centre
// column (the nearest whole number, a half to the even neighbour).
int CentredColumn(const Program& p, std::string_view text);

// Writing at the cursor in the current colours.
void Print(Program& p, std::string_view text);
void PrintLine(Program& p, std::string_view text = {});
// A number in its print form; starts a new line first when it does not fit.
void PrintNumber(Program& p, double x);
// Brings the terminal up to date at once (the key waits and pauses do it too).
void UpdateScreen(Program& p);
// Brings the terminal up to date and pauses.
void Pause(Program& p, int milliseconds);

}  // namespace qm
