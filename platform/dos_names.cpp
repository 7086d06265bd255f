#include "platform/dos_names.h"

#include "platform/cp437.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

constexpr std::size_t kLongestComponent = 255;  // bytes, as the host allows

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Greedy match with one point to fall back to: linear in practice and never
// exponential, whatever the pattern.
bool MatchesPlain(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || UpperLetter(pattern[p]) == UpperLetter(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperLetter(c);
  return out;
}

std::string DosNameKey(std::string_view dosName) {
  std::string out(dosName);
  for (char& c : out) c = static_cast<char>(CapitalLetter(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> DosFormOfHostName(std::string_view hostName) {
  std::string form;
  for (std::size_t pos = 0; pos < hostName.size();) {
    const std::size_t start = pos;
    const std::optional<char32_t> ch = DecodeUtf8(hostName, pos);
    if (!ch) {
      // A byte that begins no character stands for itself; an open finds
      // the name by this form, since its UTF-8 spelling is another name.
      form.push_back(hostName[start]);
      continue;
    }
    if (*ch == '\\') return std::nullopt;  // would split the name in two
    if (*ch < 0x80) {
      form.push_back(static_cast<char>(*ch));
      continue;
    }
    // The way back makes a byte from 0x80 on its letter again: a character
    // that is a low byte's symbol (U+00A7 for 0x15) or only looks like a
    // letter (U+03B2 for 0xE1) would come back as another.
    const std::optional<std::uint8_t> byte = UnicodeToCp437(*ch);
    if (!byte || *byte < 0x80 || Cp437ToUnicode(*byte) != *ch) return std::nullopt;
    form.push_back(static_cast<char>(*byte));
  }
  if (Cp437ToUtf8(form).size() > kLongestComponent) return std::nullopt;
  return form;
}

std::string HostName::path() const {
  std::string out = root;
  for (const auto& part : parts) {
    if (!out.empty() && out.back() != '/') out.push_back('/');
    out += part;
  }
  return out.empty() ? "." : out;
}

std::optional<char> DriveLetterOf(std::string_view dosName) {
  const char first = UpperLetter(dosName.empty() ? '\0' : dosName[0]);
  if (dosName.size() >= 2 && dosName[1] == ':' && first >= 'A' && first <= 'Z') return first;
  return std::nullopt;
}

HostName MapDosName(std::string_view dosName, const DriveMap& drives) {
  HostName host;
  if (const auto drive = DriveLetterOf(dosName)) {
    host.root = drives[static_cast<std::size_t>(*drive - 'A')];
    if (host.root.empty()) throw RunTimeError(kDiskNotReady);
    dosName.remove_prefix(2);
  }
  while (!dosName.empty()) {
    std::size_t end = 0;
    while (end < dosName.size() && !IsSeparator(dosName[end])) ++end;
    std::string_view part = dosName.substr(0, end);
    dosName.remove_prefix(end < dosName.size() ? end + 1 : end);
    if (part.empty() || part == ".") continue;  // a leading "\", a doubled one, this directory
    // ".." is resolved here, on the name alone, so that no name leads above
    // the directory its drive stands for.
    if (part == "..") {
      if (host.parts.empty()) throw RunTimeError(kPathNotFound);
      host.parts.pop_back();
      continue;
    }
    if (part.find('\0') != std::string_view::npos) throw RunTimeError(kBadFileName);
    std::string hostPart = Cp437ToUtf8(part);
    if (hostPart.size() > kLongestComponent) throw RunTimeError(kBadFileName);
    host.parts.push_back(std::move(hostPart));
  }
  return host;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (MatchesPlain(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return MatchesPlain(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

}  // namespace qm
