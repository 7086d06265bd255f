#pragma once
// Host names (paths, device names, listed file names) as the screen shows
// them: their bytes are text in the encoding of the user's locale, and the
// screen holds code page 437.
#include <string>
#include <string_view>

namespace qm::host {

// The character encoding of the user's locale as the environment names it
// (LC_ALL, LC_CTYPE, LANG), whatever the program has set for its terminal;
// "UTF-8" for the C and POSIX locales and where the locale cannot be had.
std::string LocaleCodeset();

// `name`, text in `codeset`, in code page 437: a character the code page
// lacks, a control character or bytes that are no character of the codeset
// as "?". A codeset the host cannot convert from is taken for UTF-8.
std::string ShownInCodePage(std::string_view name, std::string_view codeset);

// `name` decoded from the user's locale.
std::string ShownHostName(std::string_view name);

}  // namespace qm::host
