/*
 * Turns a report's screen requests into console calls on one Program, and bundles that program's
 * records with a screen into the ReportRun a report works from.
 */
#include "reports/console_report_screen.h"

#include <string>

#include "config/textforms.h"
#include "ui/console.h"

namespace qm {

void ConsoleReportScreen::clear() { ClearScreen(p_); }

void ConsoleReportScreen::colour(ReportColour colour) {
  switch (colour) {
    case ReportColour::Normal: SetColour(p_, kNormal); break;
    case ReportColour::Title: SetColour(p_, kInverse); break;
    case ReportColour::Highlight: SetColour(p_, kBlinkHighlight); break;
    case ReportColour::Accent: SetColour(p_, kBlinkAccent); break;
  }
}

void ConsoleReportScreen::printingNotice() {
  SetCursor(p_, p_.layout.middleRow, CentredColumn(p_, p_.message(232)), 0);
  PrintLine(p_, p_.message(232));
}

// An equality test: with bottomRow 25 it holds at cursor row 24 alone, not below it.
bool ConsoleReportScreen::full() const { return p_.screen.cursorRow() + 1 == p_.layout.bottomRow; }

bool ConsoleReportScreen::pauseAskingStop() {
  ClearPromptLines(p_, p_.layout.bottomRow);
  Print(p_, p_.message(5));
  Print(p_, p_.message(172));
  const std::string key = WaitKey(p_);
  ClearScreen(p_);
  // Only the key is upper-cased, so a letter in message 171 must be a capital to match.
  return UpperCase(key) == p_.message(171);
}

void ConsoleReportScreen::noteLine(std::string_view text) { PrintLine(p_, text); }

ReportRun ReportRunOf(Program& p, ReportScreen& screen) {
  return ReportRun{p.data, p.report, p.messages, p.analysis, p.range, p.printerSetup, screen};
}

}  // namespace qm
