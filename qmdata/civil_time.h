#pragma once
// Moments on the civil clock (no time zone) as seconds from 1970-01-01
// 00:00:00, and their ISO 8601 texts.
#include <optional>
#include <string>
#include <string_view>

namespace qmdata {

// "2026-12-20T08:00:00" (a blank may stand for the T, seconds may carry a
// fraction); none for anything else or a date that does not exist.
std::optional<double> ParseIsoMoment(std::string_view text);
// A transfer's date "mm-dd-yyyy" and time "hh:mm:ss" as the data set keeps them.
std::optional<double> TransferMoment(std::string_view date, std::string_view time);
// "2026-12-20T08:00:00"; with `fraction` the seconds carry three decimals.
std::string IsoMomentText(double seconds, bool fraction);

}  // namespace qmdata
