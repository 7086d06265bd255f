/*
 * Turns host names into code page 437 for the screen, one output byte for each decoded character.
 * Printable ASCII passes through unchanged; other names are decoded as UTF-8 directly or through
 * iconv from the given codeset, and both ways end in Append, which puts "?" for what cannot be
 * shown.
 */
#include "platform/linux/host_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"

namespace qm::host {
namespace {

bool IsUtf8(std::string_view codeset) {
  std::string plain;
  // Folds case and drops "-" and "_", so "utf-8" and "UTF_8" both become "UTF8", and
  // "ANSI_X3.4-1968" becomes "ANSIX3.41968".
  for (char c : codeset)
    if (c != '-' && c != '_') plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // The C locale's ASCII counts as UTF-8, as the terminal takes it.
  return plain.empty() || plain == "UTF8" || plain == "ANSIX3.41968" || plain == "ASCII" || plain == "USASCII";
}

bool PlainAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void Append(std::string& shown, std::optional<char32_t> ch) {
  const auto byte = ch && *ch >= 0x20 && *ch != 0x7F ? UnicodeToCp437(*ch) : std::nullopt;
  shown += byte ? static_cast<char>(*byte) : '?';
}

std::string FromUtf8(std::string_view name) {
  std::string shown;
  // The loop has no step of its own: DecodeUtf8 moves pos forward.
  for (std::size_t pos = 0; pos < name.size();) Append(shown, DecodeUtf8(name, pos));
  return shown;
}

// Through iconv into UTF-32; nothing when the codeset is none iconv knows.
std::optional<std::string> Converted(std::string_view name, std::string_view codeset) {
  // Naming the byte order keeps iconv from writing a byte order mark and fixes how the bytes are
  // put together below.
  const iconv_t cd = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string shown;
  std::string in(name);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  while (inLeft > 0) {
    char out[256];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    // The buffer holds 64 characters; a longer name stops with E2BIG and goes round again from
    // where inPtr stands.
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
    // What was converted before an error is added first, so the "?" lands in its right place.
    for (const char* at = out; at + 4 <= outPtr; at += 4) {
      const auto b = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(at[i])); };
      Append(shown, b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
    }
    if (error == EILSEQ || error == EINVAL) {
      // A byte that begins no character (or a character cut off at the end).
      shown += '?';
      ++inPtr;
      --inLeft;
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
  iconv_close(cd);
  return shown;
}

}  // namespace

std::string LocaleCodeset() {
  // A locale object of its own leaves the program's current locale untouched.
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return "UTF-8";
  // Copied into a string because the text belongs to the locale freed next.
  std::string codeset = nl_langinfo_l(CODESET, user);
  freelocale(user);
  return IsUtf8(codeset) ? "UTF-8" : codeset;
}

std::string ShownInCodePage(std::string_view name, std::string_view codeset) {
  if (PlainAscii(name)) return std::string(name);
  if (!IsUtf8(codeset))
    if (auto shown = Converted(name, codeset)) return *shown;
  return FromUtf8(name);
}

std::string ShownHostName(std::string_view name) {
  if (PlainAscii(name)) return std::string(name);
  return ShownInCodePage(name, LocaleCodeset());
}

}  // namespace qm::host
