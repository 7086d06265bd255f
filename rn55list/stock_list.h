#pragma once
// The list of RN55 resistors, laid out for an 80-column line before it goes
// anywhere: the heading, the values in cells of 13 characters, the summary.
#include <string>
#include <vector>

#include "stock_file.h"

namespace rn55 {

inline constexpr const char* kTitle = "List of RN55 Resistors";
inline constexpr const char* kInStockMark = "[In Stock]";
inline constexpr const char* kPlainPicture = "    #####    ";
inline constexpr const char* kInStockPicture = "   [#####]   ";
inline constexpr int kCellWidth = 13;
inline constexpr int kCellsPerRow = 6;
inline constexpr int kListWidth = kCellWidth * kCellsPerRow;  // 78: fits 80 columns

struct StockList {
  std::vector<std::string> heading;               // the title, then the legend
  std::vector<std::vector<std::string>> decades;  // rows of cells, a block per decade
  std::string summary;                            // how many values, how many in stock
};

// Makes the list: the values in rising order, six to a row, each decade of
// values (10 to 99.99 ohms, 100 to 999.99 ohms, ...) starting a block of its
// own; the values in stock in the bracketed picture.
StockList makelist(std::vector<StockEntry> entries);

// The text centred on the list's width.
std::string Centred(const std::string& text);

}  // namespace rn55
