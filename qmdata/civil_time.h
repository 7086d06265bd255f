#pragma once
// Moments on the civil clock (no time zone) as seconds from 1970-01-01
// 00:00:00, and their ISO 8601 texts; moments in UTC, the local zone's
// offset at each, and the texts that carry that offset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qmdata {

// "2026-12-20T08:00:00" (a blank may stand for the T, seconds may carry a
// fraction); none for anything else or a date that does not exist.
std::optional<double> ParseIsoMoment(std::string_view text);
// A moment given with or without its offset: "2026-12-20T08:00:00",
// "...Z", "...+01:00", "...-03:30" (an offset under 24 hours).
struct GivenMoment {
  double civilSeconds = 0;
  std::optional<std::int64_t> offsetSeconds;  // none: on the local clock
};
std::optional<GivenMoment> ParseGivenMoment(std::string_view text);
// A transfer's date "mm-dd-yyyy" and time "hh:mm:ss" as the data set keeps them.
std::optional<double> TransferMoment(std::string_view date, std::string_view time);
// "2026-12-20T08:00:00"; with `fraction` the seconds carry three decimals.
std::string IsoMomentText(double seconds, bool fraction);
// "2027-01-05T10:15:02+01:00": `localSeconds` on the clock of a zone `offsetSeconds`
// ahead of UTC (a whole number of minutes).
std::string LocalMomentText(double localSeconds, std::int64_t offsetSeconds, bool fraction = false);

// The local zone's offset from UTC at the UTC moment `utcSeconds` (TZ, else /etc/localtime).
std::int64_t LocalOffsetAt(double utcSeconds);
// The UTC moment of a time on the local clock; none for one the clocks skip
// when they go forward. A time they pass twice when they go back is the first.
std::optional<double> LocalToUtc(double localSeconds);
// The UTC moment of a given moment: by its offset, else on the local clock.
std::optional<double> GivenMomentUtc(const GivenMoment& m);

}  // namespace qmdata
