/*
 * Turns the stock entries into the finished lines of the list, without sending them anywhere.
 * makelist sorts the entries by value, collects their cells while the decade stays the same, then
 * cuts the cells into rows and stores them as one block. The sort must come first, as a decade
 * ends simply where the next value has another number of figures.
 */
#include "stock_list.h"

#include <algorithm>

namespace rn55 {
namespace {

constexpr std::string_view kField = "#####";

const std::string kLegend =
    std::string("Values in ohms (k = 1000, M = 1000000); values in brackets are ") + kInStockMark + ".";

// The cell of one value: its five-position form, right-aligned, in the
// picture's field. Both pictures put the field in the same columns.
std::string Cell(const StockEntry& entry) {
  std::string cell = entry.inStock ? kInStockPicture : kPlainPicture;
  std::string shown = FiveDigitForm(entry.value).value();
  // FiveDigitForm gives at most five characters, so the difference cannot go below zero; "10.2"
  // gets one blank.
  shown.insert(0, kField.size() - shown.size(), ' ');
  return cell.replace(cell.find(kField), kField.size(), shown);
}

// Values with the same number of figures in hundredths of an ohm share a decade.
int Decade(CentiOhms value) {
  // 10 ohms is 1000 hundredths and 99.99 ohms is 9999, both four figures; 100 ohms is 10000, five
  // figures.
  int figures = 0;
  for (; value > 0; value /= 10) ++figures;
  return figures;
}

std::string WithoutTrailingBlanks(std::string line) {
  // For a line of blanks alone npos + 1 wraps to 0, so the whole line goes.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string Summary(std::size_t values, std::size_t inStock) {
  return std::to_string(values) + (values == 1 ? " value, " : " values, ") + std::to_string(inStock) +
         " in stock.";
}

}  // namespace

std::string Centred(const std::string& text) {
  const std::size_t width = kListWidth;
  return text.size() >= width ? text : std::string((width - text.size()) / 2, ' ') + text;
}

StockList makelist(std::vector<StockEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const StockEntry& a, const StockEntry& b) { return a.value < b.value; });
  StockList list;
  list.heading = {Centred(kTitle), Centred(kLegend)};
  int decade = 0;
  std::vector<std::string> cells;
  const auto endDecade = [&] {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < cells.size(); i += kCellsPerRow) {
      std::string row;
      for (std::size_t j = i; j < cells.size() && j < i + kCellsPerRow; ++j) row += cells[j];
      rows.push_back(WithoutTrailingBlanks(row));
    }
    if (!rows.empty()) list.decades.push_back(rows);
    cells.clear();
  };
  for (const StockEntry& entry : entries) {
    // At the first entry nothing has been collected yet, and endDecade adds no block.
    if (Decade(entry.value) != decade) endDecade();
    decade = Decade(entry.value);
    cells.push_back(Cell(entry));
  }
  // No change of decade follows the last value, so its block is closed here.
  endDecade();
  const auto inStock =
      std::count_if(entries.begin(), entries.end(), [](const StockEntry& e) { return e.inStock; });
  list.summary = Summary(entries.size(), static_cast<std::size_t>(inStock));
  return list;
}

}  // namespace rn55
