#pragma once
// The text forms of numbers and items: one set of rules for every file,
// report, screen line and typed answer, so they all write and accept the same
// characters. All are pure functions.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// A text holds at most this many characters; item readers take no more.
constexpr size_t kMaxTextLength = 255;

// Sign position (blank or "-"), the digits, one trailing blank: " 80 ", "-.5 ",
// " 1.5E+020 ".
std::string PrintForm(double x);
// PrintForm without the trailing blank: " 5", "-5".
std::string ShortForm(double x);
// PrintForm without the sign blank and the trailing blank: "80", "-1", "0".
std::string PlainForm(double x);
// A double quote, t, a double quote; nothing inside is escaped, so a double
// quote in t is written as an apostrophe (no written item holds one).
std::string QuotedItem(std::string_view t);
// x laid out in a number picture of "#" digit positions, an optional "." and a
// leading "+" for a sign on positive numbers; "%" and the number on overflow.
std::string PictureForm(std::string_view picture, double x);
// The number a text spells ("&H1F", "-.5X", "1E2"); no number gives 0. Never
// fails; a number beyond the double range gives the largest double.
double TextToNumber(std::string_view t);
// Nearest whole number, a half going to the even neighbour.
double NearestWhole(double x);
// Largest whole number not above x.
double WholePart(double x);
// NearestWhole as a 16-bit integer; RunTimeError(kOverflow) outside -32768..32767.
int ToInteger(double x);
// Hexadecimal digits in capitals without leading zeros of the 16-bit value
// NearestWhole(n); RunTimeError(kOverflow) outside -32768..65535.
std::string HexText(double n);
// Capitals, including the code page 437 accented letters of the languages.
unsigned char UpperCaseChar(unsigned char c);
std::string UpperCase(std::string_view t);
// The text-item rule applied to a typed line: leading blanks and tabs skipped;
// a quoted item runs to the next quote, any other to the first comma; at most
// 255 characters.
std::string KeyboardItem(std::string_view line);

}  // namespace qm
