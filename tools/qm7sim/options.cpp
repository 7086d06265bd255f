#include "options.h"

#include <getopt.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qm7sim {
namespace {

constexpr const char* kUsage = R"(Usage: qm7sim [options]
Plays a QM-7 instrument on a serial line for qmlink.

Where (default: a pseudo-terminal whose path is printed):
  --link PATH              pseudo-terminal, PATH made a symlink to it
  --device DEV             a real serial port (null-modem cable)
Data (default: generated readings):
  --file NAME              a data file in qmlink's layout
  --kind N                 kind byte (default 81; 49, 81, 144 or any other)
  --width 1|2              bytes per reading (default 1)
  --count N                readings, 0 to 65535 (default 100)
  --interval-ticks N       ticks between readings (default 10)
  --ticks-per-second N     instrument clock (default 1)
  --full-scale X           default 100 (width 1) or 1000 (width 2)
  --over-range-every N     every Nth reading is over range
Faults:
  --stop-after N           send only the first N bytes of an exchange
  --invert                 send 255 - b for every byte
  --no-ack-wait            send without waiting for acknowledgements
  --stray-bytes N          send N bytes 0xEE while the program has the port
                           closed after the wake-up
Live display:
  --live                   after the block, one reading every interval
  --no-block               live without a block (one-byte readings)
  --live-interval MS       default 500
  --auto                   one-byte data: the live display when the program asks
                           for it after the block, else the stored readings
Timing and sequence:
  --baud N                 line timing: ten bit times per byte each way
  --settle MS              pause after the reopening (default 100)
  --reopen-wait SECONDS    real port: wait this long instead of watching DSR/DCD
  --once                   exit after one exchange
Records:
  --log FILE               append one line per event
  --report FILE            figures of each exchange (key=value)
  -h, --help               this text
  --version                the version
)";

enum OptionId {
  kLink = 1000, kDevice, kFile, kKind, kWidth, kCount, kIntervalTicks, kTicksPerSecond, kFullScale,
  kOverRangeEvery, kStopAfter, kInvert, kNoAckWait, kStrayBytes, kLive, kNoBlock, kAuto, kLiveInterval, kBaud, kSettle,
  kReopenWait, kOnce, kLog, kReport, kHelp, kVersion,
};

const option kLongOptions[] = {
    {"link", required_argument, nullptr, kLink},
    {"device", required_argument, nullptr, kDevice},
    {"file", required_argument, nullptr, kFile},
    {"kind", required_argument, nullptr, kKind},
    {"width", required_argument, nullptr, kWidth},
    {"count", required_argument, nullptr, kCount},
    {"interval-ticks", required_argument, nullptr, kIntervalTicks},
    {"ticks-per-second", required_argument, nullptr, kTicksPerSecond},
    {"full-scale", required_argument, nullptr, kFullScale},
    {"over-range-every", required_argument, nullptr, kOverRangeEvery},
    {"stop-after", required_argument, nullptr, kStopAfter},
    {"invert", no_argument, nullptr, kInvert},
    {"no-ack-wait", no_argument, nullptr, kNoAckWait},
    {"stray-bytes", required_argument, nullptr, kStrayBytes},
    {"live", no_argument, nullptr, kLive},
    {"no-block", no_argument, nullptr, kNoBlock},
    {"auto", no_argument, nullptr, kAuto},
    {"live-interval", required_argument, nullptr, kLiveInterval},
    {"baud", required_argument, nullptr, kBaud},
    {"settle", required_argument, nullptr, kSettle},
    {"reopen-wait", required_argument, nullptr, kReopenWait},
    {"once", no_argument, nullptr, kOnce},
    {"log", required_argument, nullptr, kLog},
    {"report", required_argument, nullptr, kReport},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

std::string optionName(int id) {
  // The loop also visits the closing row, whose name is null; its val is 0, which is no option's
  // id, so that name is not used.
  for (const option& o : kLongOptions)
    if (o.val == id) return std::string("--") + o.name;
  return "?";
}

long wholeNumber(int id, std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes neither a plus sign nor leading spaces and reports overflow, and `end`
  // catches trailing text: "10x", "+5" and "" are refused, as is 65536 for --count.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw SetupError(optionName(id) + " takes a whole number " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + std::string(text) + "\"");
  return value;
}

double positiveNumber(int id, const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Written as !(value > 0) so that NaN, which strtod accepts, is refused too; the upper limit
  // catches infinity. "1e3" is accepted and gives 1000.
  if (end == text || *end != '\0' || !(value > 0) || value > 1e12)
    throw SetupError(optionName(id) + " takes a number above 0, not \"" + text + "\"");
  return value;
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options o;
  GeneratedData& g = o.generated;
  bool generationGiven = false;
  opterr = 0;
  optind = 1;
  for (;;) {
    const int id = getopt_long(argc, argv, ":h", kLongOptions, nullptr);
    if (id == -1) break;
    const char* arg = optarg;
    switch (id) {
      case kLink: o.link = arg; break;
      case kDevice: o.device = arg; break;
      case kFile: o.file = arg; break;
      case kKind: g.kind = static_cast<int>(wholeNumber(id, arg, 0, 255)); generationGiven = true; break;
      case kWidth: g.width = static_cast<int>(wholeNumber(id, arg, 1, 2)); generationGiven = true; break;
      case kCount: g.count = static_cast<int>(wholeNumber(id, arg, 0, 65535)); generationGiven = true; break;
      case kIntervalTicks:
        g.intervalTicks = static_cast<int>(wholeNumber(id, arg, 0, 32767));
        generationGiven = true;
        break;
      case kTicksPerSecond:
        g.ticksPerSecond = static_cast<int>(wholeNumber(id, arg, 0, 255));
        generationGiven = true;
        break;
      case kFullScale: g.fullScale = positiveNumber(id, arg); generationGiven = true; break;
      case kOverRangeEvery:
        g.overRangeEvery = static_cast<int>(wholeNumber(id, arg, 1, 65535));
        generationGiven = true;
        break;
      case kStopAfter: o.stopAfter = wholeNumber(id, arg, 0, 1L << 30); break;
      case kInvert: o.invert = true; break;
      case kNoAckWait: o.noAckWait = true; break;
      case kStrayBytes: o.strayBytes = static_cast<int>(wholeNumber(id, arg, 1, 4096)); break;
      case kLive: o.live = true; break;
      case kNoBlock: o.noBlock = o.live = true; break;
      case kAuto: o.autoMode = true; break;
      case kLiveInterval: o.liveIntervalMs = static_cast<int>(wholeNumber(id, arg, 1, 600000)); break;
      case kBaud: o.baud = static_cast<int>(wholeNumber(id, arg, 1, 4000000)); break;
      case kSettle: o.settleMs = static_cast<int>(wholeNumber(id, arg, 0, 600000)); break;
      case kReopenWait: o.reopenWaitSeconds = positiveNumber(id, arg); break;
      case kOnce: o.once = true; break;
      case kLog: o.logFile = arg; break;
      case kReport: o.reportFile = arg; break;
      case 'h':
      case kHelp:
        std::fputs(kUsage, stdout);
        std::exit(0);
      case kVersion:
        std::fputs("qm7sim " QM7SIM_VERSION "\n", stdout);
        std::exit(0);
      case ':':
        throw SetupError(std::string(argv[optind - 1]) + " needs a value (see --help)");
      default:
        throw SetupError("unknown option " + std::string(argv[optind - 1]) + " (see --help)");
    }
  }
  if (optind < argc) throw SetupError("unexpected argument \"" + std::string(argv[optind]) + "\" (see --help)");
  if (o.autoMode && o.live) throw SetupError("--auto chooses the live display itself: leave out --live and --no-block");
  if (!o.link.empty() && !o.device.empty()) throw SetupError("--link and --device exclude each other");
  if (!o.file.empty() && generationGiven)
    throw SetupError("--file takes its readings from the file: leave out --kind, --width, --count and the like");
  return o;
}

}  // namespace qm7sim
