/*
 * Holds the screen as one vector of cells, row after row, and turns written text into cells,
 * cursor moves and scrolling. write() places each character at the cursor and calls newLine() once
 * the last column has been passed; newLine() steps down or has scrollUp() shift the rows.
 */
#include "platform/screen_buffer.h"

#include <algorithm>

namespace qm {

ScreenBuffer::ScreenBuffer(int rows, int cols) { resize(rows, cols); }

void ScreenBuffer::resize(int rows, int cols) {
  // At least one row and column, so that the cursor's 1,1 is a real cell and moveCursor() has a
  // valid range to clamp to.
  rows_ = std::max(1, rows);
  cols_ = std::max(1, cols);
  cells_.assign(static_cast<size_t>(rows_ * cols_), Cell{});
  row_ = col_ = 1;
  ++version_;
}

Cell& ScreenBuffer::cell(int row, int col) {
  // No range check here: write() wraps before it asks for a cell.
  return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
}

const Cell& ScreenBuffer::at(int row, int col) const {
  // Static, so the reference handed out for a position off the screen stays valid.
  static const Cell outside{};
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return outside;
  return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
}

std::string ScreenBuffer::rowText(int row) const {
  std::string text;
  for (int c = 1; c <= cols_; ++c) text.push_back(static_cast<char>(at(row, c).ch));
  return text;
}

void ScreenBuffer::clear() {
  Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  // The first row blanked cell by cell, the others copied from it in one block
  // each: a report clears the screen at every page heading.
  if (!cells_.empty()) {
    std::fill_n(cells_.begin(), cols_, blank);
    for (auto row = cells_.begin() + cols_; row != cells_.end(); row += cols_)
      std::copy_n(cells_.begin(), cols_, row);
  }
  row_ = col_ = 1;
  ++version_;
}

void ScreenBuffer::moveCursor(int row, int col) {
  row_ = std::clamp(row, 1, rows_);
  col_ = std::clamp(col, 1, cols_);
  ++version_;
}

void ScreenBuffer::scrollUp() {
  std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
  Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  std::fill(cells_.end() - cols_, cells_.end(), blank);
}

void ScreenBuffer::newLine() {
  col_ = 1;
  if (row_ < rows_) {
    ++row_;
  } else {
    scrollUp();
  }
  ++version_;
}

void ScreenBuffer::write(std::string_view cp437) {
  for (char ch : cp437) {
    // The wrap waits for the next character, so filling column 80 of the bottom row does not
    // scroll yet; the cursor rests at column 81.
    if (col_ > cols_) newLine();
    cell(row_, col_) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg_),
                            static_cast<std::uint8_t>(bg_)};
    ++col_;
  }
  ++version_;
}

}  // namespace qm
