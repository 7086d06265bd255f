#pragma once
// RN55.DAT, the stock file: which resistor values the drawer holds and which
// of them are in stock.
#include <string_view>
#include <vector>

#include "resistor_value.h"

namespace rn55 {

inline constexpr const char* kDataFileName = "RN55.DAT";

struct StockEntry {
  CentiOhms value = 0;
  bool inStock = false;
  int line = 0;  // where it stands in RN55.DAT
};

// The entries of the stock file's text, in file order. A file that breaks the
// layout gives a ListError naming the file and the line.
std::vector<StockEntry> ParseStockFile(std::string_view text, std::string_view fileName = kDataFileName);

// Gets the input file: RN55.DAT (its name in any case) from the current
// directory, read and checked.
std::vector<StockEntry> getfile();

}  // namespace rn55
