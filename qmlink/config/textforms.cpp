#include "config/textforms.h"

#include <algorithm>
#include <cmath>

#include "config/decimal_digits.h"
#include "platform/dos_names.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {


// The digits of a finite number without its sign: whole numbers plainly,
// exponents 0..15 with a point inside, exponent -1 as ".ddd", anything else
// as d.dddE±nnn.
std::string Magnitude(const DecimalDigits& d) {
  const std::string& g = d.digits;
  const int k = d.exponent;
  if (k >= 0 && k <= 15) {
    const size_t whole = static_cast<size_t>(k) + 1;
    if (g.size() <= whole) return g + std::string(whole - g.size(), '0');
    return g.substr(0, whole) + "." + g.substr(whole);
  }
  if (k == -1) return "." + g;
  std::string text = g.substr(0, 1);
  if (g.size() > 1) text += "." + g.substr(1);
  std::string exponent = std::to_string(std::abs(k));
  exponent.insert(0, exponent.size() < 3 ? 3 - exponent.size() : 0, '0');
  return text + "E" + (k < 0 ? "-" : "+") + exponent;
}

}  // namespace

std::string PrintForm(double x) {
  const DecimalDigits d = SignificantDigits(x);
  std::string body = d.finite ? Magnitude(d) : (std::isnan(x) ? "NAN" : "INF");
  return (d.negative ? "-" : " ") + body + " ";
}

std::string ShortForm(double x) {
  std::string text = PrintForm(x);
  text.pop_back();
  return text;
}

std::string PlainForm(double x) {
  std::string text = ShortForm(x);
  return text[0] == ' ' ? text.substr(1) : text;
}

std::string QuotedItem(std::string_view t) {
  std::string item = "\"" + std::string(t) + "\"";
  // Nothing is escaped, so a quote inside would end the item early when the
  // file is read again; an apostrophe keeps the text readable.
  std::replace(item.begin() + 1, item.end() - 1, '"', '\'');
  return item;
}

double NearestWhole(double x) {
  return std::nearbyint(x);  // the default rounding mode takes a half to the even neighbour
}

double WholePart(double x) { return std::floor(x); }

int ToInteger(double x) {
  const double n = NearestWhole(x);
  if (!(n >= -32768 && n <= 32767)) throw RunTimeError(kOverflow);
  return static_cast<int>(n);
}

std::string HexText(double n) {
  const double whole = NearestWhole(n);
  if (!(whole >= -32768 && whole <= 65535)) throw RunTimeError(kOverflow);
  unsigned value = static_cast<unsigned>(static_cast<int>(whole) & 0xFFFF);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return text;
}

// Typed text and file names are turned into capitals alike.
unsigned char UpperCaseChar(unsigned char c) { return CapitalLetter(c); }

std::string UpperCase(std::string_view t) {
  std::string text(t);
  for (char& c : text) c = static_cast<char>(UpperCaseChar(static_cast<unsigned char>(c)));
  return text;
}

std::string KeyboardItem(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  line.remove_prefix(start);
  size_t end;
  if (line[0] == '"') {
    line.remove_prefix(1);
    end = line.find('"');
  } else {
    end = line.find(',');
  }
  return std::string(line.substr(0, std::min(end, kMaxTextLength)));
}

}  // namespace qm
