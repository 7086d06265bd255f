#pragma once
// Where the list goes and the form it takes there.
#include <string>

#include "stock_list.h"

namespace rn55 {

enum class Destination {
  StandardOutput,  // one listing with LF line ends, to pipe, save or page
  Printer,         // pages with a heading each, CR LF line ends, form feeds
};

// Lines a printed page holds: a 66-line form less a margin at the perforation.
inline constexpr std::size_t kPageLines = 60;

// The list as one listing for standard output.
std::string ListingText(const StockList& list);

// The list as printer pages. A decade block that does not fit the rest of a
// page starts the next one; each page ends with a form feed.
std::string PrinterText(const StockList& list);

// Prints the list: builds the whole text first, then hands it over in one go.
void printlist(const StockList& list, Destination destination);

}  // namespace rn55
