#pragma once
// The computer's reasons for a failure in the operator's language: the line
// under a numbered message is worded when it is shown, by the language file
// in use, from the program's own table of the few reasons it gives.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime_error.h"

namespace qm {

// The words of a reason in the language of `languageFile`, in code page 437
// ("{n}", "{t}" and "{r}" stand for what the reason names); English for a
// reason or a language the table has no words for.
std::string_view ReasonWordsIn(Reason id, std::string_view languageFile);

// The line under the message of `error` in that language, within `width`
// columns: a long host name is shortened in the middle.
std::string DetailInLanguage(const RunTimeError& error, std::string_view languageFile, std::size_t width);

}  // namespace qm
