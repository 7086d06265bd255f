/*
 * Lays out a finished list as text in two ways: one continuous listing for standard output, or
 * numbered pages for the printer. Both take the same blocks from BodyBlocks, and printlist hands
 * the complete text over in one call.
 */
#include "print_list.h"

#include <vector>

#include "system_io.h"

namespace rn55 {
namespace {

using Lines = std::vector<std::string>;

// The blocks below the heading: a block per decade, then the summary.
std::vector<Lines> BodyBlocks(const StockList& list) {
  std::vector<Lines> blocks = list.decades;
  blocks.push_back({list.summary});
  return blocks;
}

Lines PageHeading(const StockList& list, std::size_t page) {
  Lines heading = list.heading;
  const std::string number = "Page " + std::to_string(page);
  std::string& title = heading.front();
  // Pads or cuts the title so that the page number ends exactly at kListWidth. The heading must
  // have at least one line, since front() of an empty vector is undefined.
  title.resize(kListWidth - number.size(), ' ');
  title += number;
  heading.push_back("");
  return heading;
}

std::string Joined(const Lines& lines, const char* lineEnd) {
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

}  // namespace

std::string ListingText(const StockList& list) {
  Lines lines = list.heading;
  for (const Lines& block : BodyBlocks(list)) {
    lines.push_back("");
    lines.insert(lines.end(), block.begin(), block.end());
  }
  return Joined(lines, "\n");
}

std::string PrinterText(const StockList& list) {
  std::vector<Lines> pages;
  std::size_t headingLines = 0;
  const auto newPage = [&] {
    pages.push_back(PageHeading(list, pages.size() + 1));
    headingLines = pages.back().size();
  };
  newPage();
  for (const Lines& block : BodyBlocks(list)) {
    // More lines than the heading means a block already stands on this page. The first block needs
    // no parting line, as PageHeading ends with a blank one.
    const std::size_t used = pages.back().size();
    if (used > headingLines) {
      // A blank line parts the blocks; a block that would be cut moves on
      // to a fresh page, unless it is longer than a page anyway.
      const bool fitsHere = used + 1 + block.size() <= kPageLines;
      const bool fitsOnAPage = headingLines + block.size() <= kPageLines;
      // Were a page 60 lines with a 4-line heading, a 12-line block after 50 used lines would need
      // 63 and so move on. A block too long for any page starts here, unless the blank line would
      // take the last place.
      if (!fitsHere && (fitsOnAPage || used + 1 >= kPageLines)) {
        newPage();
      } else {
        pages.back().push_back("");
      }
    }
    for (const std::string& line : block) {
      // Splits a block longer than a page, repeating the heading on each new page.
      if (pages.back().size() == kPageLines) newPage();
      pages.back().push_back(line);
    }
  }
  std::string text;
  // The form feed ends every page, the last included, so the final sheet is ejected too.
  for (const Lines& page : pages) text += Joined(page, "\r\n") + "\f";
  return text;
}

void printlist(const StockList& list, Destination destination) {
  if (destination == Destination::Printer) {
    SendToPrinter(PrinterText(list));
  } else {
    WriteStandardOutput(ListingText(list));
  }
}

}  // namespace rn55
