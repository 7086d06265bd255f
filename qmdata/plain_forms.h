#pragma once
// The forms qmdata writes numbers and names in. Every number is plain
// decimal digits, never with an exponent, so that a spreadsheet, a script or
// a reader of JSON takes it as it is. A name or text has its control
// characters escaped as JSON escapes them, so that it cannot break a line of
// the output or send the terminal a command.
#include <string>
#include <string_view>

namespace qmdata {

// At most 16 significant digits, as the program's other number forms:
// "100000", "0.00001", "-2.5", "0". Not finite: "nan", "inf", "-inf".
std::string PlainDecimal(double x);

// The text with each control character (U+0000 to U+001F, U+007F) as
// "\n", "\t", "\r", "\b", "\f" or "\u001b"; everything else as it is.
std::string EscapedControls(std::string_view text);

}  // namespace qmdata
