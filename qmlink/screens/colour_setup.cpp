#include "screens/colour_setup.h"

#include "config/setup_files.h"
#include "control.h"
#include "ui/console.h"
#include "screens/setup_screens.h"

namespace qm {
namespace {

// The colours chosen before they are applied.
struct NewColours {
  int normal = 0, background = 0, accent = 0, highlight = 0;
};

NewColours askColours(Program& p) {
  const ProgramSetup& s = p.setup;
  const int lower = p.layout.lowerRow;
  NewColours c;
  ShowEntryPrompt(p);
  c.normal = ColourNumberEntry(p, s.normalColour, 16, lower - 2, 40);
  // A monochrome display has one background, black, and derives the rest.
  if (isTrue(s.colourDisplay)) {
    c.background = ColourNumberEntry(p, s.backgroundColour, 8, lower - 1, 40);
    c.accent = ColourNumberEntry(p, s.accentColour, 16, lower, 40);
    c.highlight = ColourNumberEntry(p, s.highlightColour, 16, lower + 1, 40);
    SkipBackground(c.normal, c.background);
    SkipBackground(c.highlight, c.background);
    SkipBackground(c.accent, c.background);
  }
  return c;
}

void askBlinking(Program& p) {
  ClearPromptLines(p, p.layout.bottomRow);
  Print(p, p.message(196) + "   " + p.message(180) + "   " + p.message(182));
  p.setup.blinkAttribute = PollAnswer(p, {p.message(180), p.message(182)}) == 0 ? 16 : 0;
}

void applyColours(Program& p, NewColours c) {
  ProgramSetup& s = p.setup;
  if (isTrue(s.colourDisplay)) {
    s.normalColour = c.normal;
  } else {
    // Dim normal text with bright marks, or bright normal text with dim marks.
    const bool dim = c.normal < 10;
    s.normalColour = dim ? 7 : 15;
    c.highlight = c.accent = dim ? 15 : 7;
  }
  s.reverseColour = s.normalColour > 7 ? s.normalColour - 8 : s.normalColour;
  s.highlightColour = c.highlight;
  s.accentColour = c.accent;
  s.backgroundColour = c.background;
  SetColour(p, kNormal);
}

enum Choice { kAgain = 0, kDiscard = 1, kKeep = 2 };

Choice askChoice(Program& p) {
  const int bottom = p.layout.bottomRow;
  SetCursor(p, bottom, 1, 0);
  Print(p, p.message(195));
  SetColour(p, kHighlight);
  SetCursor(p, bottom, 15, 0);
  Print(p, p.message(184));
  SetCursor(p, bottom, 35, 0);
  Print(p, p.message(185));
  SetCursor(p, bottom, 55, 0);
  Print(p, p.message(186));
  SetColour(p, kNormal);
  return static_cast<Choice>(PollAnswer(p, {p.message(184), p.message(185), p.message(186)}));
}

}  // namespace

void ColourSetup(Program& p) {
  ColourPalette(p);
  for (;;) {
    const NewColours chosen = askColours(p);
    askBlinking(p);
    applyColours(p, chosen);
    ColourPalette(p);  // the palette in the new colours
    switch (askChoice(p)) {
      case kAgain:
        continue;  // asked again over the palette as it stands
      case kDiscard:
        // SETUP.PGM was written before this screen: only the colours go back.
        ConcerningFile(kProgramSetupFile, [&] { ReadProgramSetup(p.os.files, p.setup); });
        SetColour(p, kNormal);
        return;
      case kKeep:
        p.setupChanged = true;
        SetColour(p, kNormal);
        return;
    }
  }
}

}  // namespace qm
