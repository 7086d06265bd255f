#pragma once
// The program's own copy of the text screen: rows x columns of code page 437
// cells with colours, plus the cursor. Everything the program draws goes here;
// a display backend only renders it, and tests read it directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;   // 0-15, +16 blinks
  std::uint8_t bg = 0;   // 0-7
  bool operator==(const Cell&) const = default;
};

class ScreenBuffer {
 public:
  explicit ScreenBuffer(int rows = 25, int cols = 80);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Rows and columns count from 1.
  const Cell& at(int row, int col) const;
  std::string rowText(int row) const;  // the characters of one row, as bytes

  void resize(int rows, int cols);
  // Blanks every cell in the current colours; cursor to row 1, column 1.
  void clear();
  void setColours(int fg, int bg) { fg_ = fg; bg_ = bg; ++version_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  void setBorder(int colour) { border_ = colour; }
  int border() const { return border_; }

  // Cursor: position, visibility and the scan lines of its shape.
  void moveCursor(int row, int col);
  int cursorRow() const { return row_; }
  // Column of the next character (may be cols()+1 after writing the last column).
  int cursorCol() const { return col_; }
  void setCursorVisible(bool visible) { visible_ = visible; ++version_; }
  bool cursorVisible() const { return visible_; }
  void setCursorShape(int first, int last) { shapeFirst_ = first; shapeLast_ = last; ++version_; }
  int cursorShapeFirst() const { return shapeFirst_; }
  int cursorShapeLast() const { return shapeLast_; }

  // Writes characters at the cursor in the current colours. A character that
  // would go past the last column wraps to the next row; a wrap or line end on
  // the bottom row scrolls the screen up one row.
  void write(std::string_view cp437);
  // Ends the line: the cursor goes to column 1 of the next row.
  void newLine();

  // Changes with every modification, so a backend can tell when to render.
  std::uint64_t version() const { return version_; }

 private:
  void scrollUp();
  Cell& cell(int row, int col);

  int rows_, cols_;
  std::vector<Cell> cells_;
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0, border_ = 0;
  bool visible_ = true;
  int shapeFirst_ = 6, shapeLast_ = 7;
  std::uint64_t version_ = 0;
};

}  // namespace qm
