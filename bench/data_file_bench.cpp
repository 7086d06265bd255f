// data_file_bench: saving and loading a data set of 65535 two-byte readings
// as qmlink does it (FormatDataFile and LinuxFiles::createFile; readFile and
// ParseDataFile) against plain buffered I/O writing and reading the same
// lines (fopen and fputs with the same flushes: fflush, fsync, close and the
// directory's fsync; fgets and strtol). Each round is a pair, the side that
// goes first alternating, and every ratio is taken within its round. See
// README.md.
//
// Usage: data_file_bench [--rounds R] [--dir DIRECTORY]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "records/dataset.h"
#include "platform/dos_names.h"
#include "platform/linux/linux_files.h"
#include "platform/runtime_error.h"

#include "bench_table.h"

namespace {

constexpr double kGoal = 2.0;  // qmlink / plain I/O, save and load each
constexpr int kFewestRounds = 5;
constexpr int kReadings = 65535;

using Clock = std::chrono::steady_clock;

// Times one call of f on the monotonic clock, so a change of the system time cannot bend a figure.
// If f throws, the exception passes through and no time is returned.
double SecondsOf(const std::function<void()>& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A two-byte instrument's data set with every reading filled.
qm::DataSet FullDataSet() {
  qm::DataSet d;
  d.transferDate = "03-14-2024";
  d.transferTime = "10:20:30";
  d.idText1 = "BENCH";
  d.idText2 = "ROOM 2";
  d.idText3 = "1205";
  auto& b = d.configBlock;
  b[0] = 144, b[1] = 0x20, b[2] = 0x21, b[7] = 1, b[9] = 10, b[10] = 2, b[12] = 1;
  // The count is stored as two base-256 digits, high one first: 65535 gives 255 and 255, and
  // PlainLoad gets 256 * 255 + 255 = 65535 back from them.
  b[32] = kReadings / 256, b[33] = kReadings % 256;
  d.readingCount = kReadings;
  d.lastReadingIndex = kReadings - 1;
  // One element more than there are readings, left at 0. PlainLoad sizes its vector the same way,
  // which the comparison of whole vectors in main depends on.
  d.readings.assign(kReadings + 1, 0);
  // A fixed seed, so every run saves and loads the same readings.
  unsigned state = 12345;
  for (int i = 0; i < kReadings; ++i) {
    state = state * 1103515245 + 12345;
    // The remainder is 0 to 2049, so readings run from -1024 to 1025; the first state gives 1838
    // and thus 814. The cast to int comes before the subtraction so that it is done in signed
    // arithmetic.
    d.readings[static_cast<size_t>(i)] = static_cast<std::int16_t>(static_cast<int>((state >> 8) % 2050) - 1024);
  }
  return d;
}

// Flushes the directory itself, since fsync on a file need not make its new directory entry
// durable. Best effort: a directory that cannot be opened is passed over without an error.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// The same lines as a data file, written the plain way.
void PlainSave(const std::string& dir, const std::string& path, const qm::DataSet& d) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot create " + path);
  char line[64];
  for (const std::string* text : {&d.transferDate, &d.transferTime, &d.idText1, &d.idText2, &d.idText3}) {
    std::fputs(("\"" + *text + "\"\r\n").c_str(), out);
  }
  for (int value : d.configBlock) {
    std::snprintf(line, sizeof line, "%d\r\n", value);
    std::fputs(line, out);
  }
  for (int i = 0; i < d.readingCount; ++i) {
    // Written less the offset, which PlainLoad does not add back: the readings compare equal after
    // the round trip only while offsetCounts is 0.
    std::snprintf(line, sizeof line, "%d\r\n", d.readings[static_cast<size_t>(i)] - d.offsetCounts);
    std::fputs(line, out);
  }
  // The order matters: fflush hands stdio's buffer to the kernel, fsync can only push out what the
  // kernel already has, and fileno needs the stream still open.
  if (std::fflush(out) != 0 || fsync(fileno(out)) != 0 || std::fclose(out) != 0)
    throw std::runtime_error("cannot write " + path);
  SyncDirectory(dir);
}

// Reads the lines back: texts without their quotes, numbers with strtol.
qm::DataSet PlainLoad(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open " + path);
  qm::DataSet d;
  char line[300];
  // Each call overwrites the shared line buffer, so a value must be taken out before the next
  // call. Running out of lines throws.
  auto next = [&] {
    if (!std::fgets(line, sizeof line, in)) throw std::runtime_error("short file " + path);
  };
  for (std::string* text : {&d.transferDate, &d.transferTime, &d.idText1, &d.idText2, &d.idText3}) {
    next();
    std::string t = line;
    // A line of nothing but line ends becomes empty: find_last_not_of then returns npos, and npos
    // + 1 wraps to 0.
    t.erase(t.find_last_not_of("\r\n") + 1);
    *text = t.size() >= 2 && t.front() == '"' ? t.substr(1, t.size() - 2) : t;
  }
  for (int& value : d.configBlock) {
    next();
    value = static_cast<int>(std::strtol(line, nullptr, 10));
  }
  // The file holds no separate count, so the configuration block must be read before the readings
  // can be sized.
  d.readingCount = 256 * d.configBlock[32] + d.configBlock[33];
  d.readings.assign(static_cast<size_t>(d.readingCount) + 1, 0);
  for (int i = 0; i < d.readingCount; ++i) {
    next();
    d.readings[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::strtol(line, nullptr, 10));
  }
  std::fclose(in);
  return d;
}

// The four times of one round, in seconds; the output scales them to milliseconds.
struct Round {
  double programSave = 0, programLoad = 0, plainSave = 0, plainLoad = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  std::string base = std::filesystem::temp_directory_path().string();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (a == "--dir" && i + 1 < argc) {
      base = argv[++i];
    } else {
      // An unknown option, or one without its value, ends up in the usage message through the
      // check below, as does a round count that atoi reads as 0.
      rounds = 0;
      break;
    }
  }
  if (rounds < kFewestRounds) {
    std::fprintf(stderr, "usage: data_file_bench [--rounds R (at least %d)] [--dir DIRECTORY]\n", kFewestRounds);
    return 2;
  }
  std::string pattern = base + "/qm-data-bench-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real directory name only after this
  // call.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  qm::DriveMap drives;
  // Drive C, index 2, is mapped to the temporary directory, so C:\RUN1.DAT lands beside PLAIN1.DAT
  // and both sides use the same file system.
  drives['C' - 'A'] = dir;
  qm::host::LinuxFiles files(drives);
  const qm::DataSet data = FullDataSet();

  std::printf("data_file_bench: %d rounds, a data set of %d two-byte readings, files in %s\n", rounds, kReadings,
              dir.c_str());
  std::vector<Round> done;
  int status = 0;
  try {
    for (int n = 1; n <= rounds; ++n) {
      Round r;
      const std::string name = "RUN" + std::to_string(n) + ".DAT";
      const std::string plainPath = dir + "/PLAIN" + std::to_string(n) + ".DAT";
      qm::DataSet programLoaded, plainLoaded;
      auto program = [&] {
        r.programSave = SecondsOf([&] {
          // Formatting the text is part of the timed save, as parsing is of the load below. A
          // false return is taken to mean that the name already exists.
          if (!files.createFile("C:\\" + name, qm::FormatDataFile(data))) throw std::runtime_error(name + " exists");
        });
        r.programLoad = SecondsOf([&] { qm::ParseDataFile(files.readFile("C:\\" + name), programLoaded); });
      };
      auto plain = [&] {
        r.plainSave = SecondsOf([&] { PlainSave(dir, plainPath, data); });
        r.plainLoad = SecondsOf([&] { plainLoaded = PlainLoad(plainPath); });
      };
      // Odd rounds start with qmlink: of the default 9 rounds it goes first in 5 and plain I/O in
      // 4.
      if (n % 2) {
        program();
        plain();
      } else {
        plain();
        program();
      }
      // Checked outside the timed calls, and before the round is recorded, so only rounds that
      // read back the right readings reach the table.
      if (programLoaded.readings != data.readings || plainLoaded.readings != data.readings)
        throw std::runtime_error("round " + std::to_string(n) + " read back other readings");
      std::fprintf(stderr, "  round %d: save %.2f / %.2f ms, load %.2f / %.2f ms (qmlink / plain)\n", n,
                   r.programSave * 1e3, r.plainSave * 1e3, r.programLoad * 1e3, r.plainLoad * 1e3);
      done.push_back(r);
      std::filesystem::remove(dir + "/" + name);
      std::filesystem::remove(plainPath);
    }
  } catch (const std::exception& e) {
    // A failure ends the loop but not the program: rounds already completed are still tabulated,
    // with exit status 1.
    std::fprintf(stderr, "failed: %s\n", e.what());
    status = 1;
  }
  std::filesystem::remove_all(dir);
  if (done.empty()) return 1;

  std::printf("  %-34s %9s  %s\n", "figure", "median", "[range of the rounds]  goal");
  // Round is named explicitly because it cannot be deduced from a lambda passed as a
  // std::function. The 34 matches the name column of the heading.
  bench::Row("save, qmlink (ms)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.programSave * 1e3; }), "%.2f", 0, 34);
  bench::Row("save, plain I/O (ms)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.plainSave * 1e3; }), "%.2f", 0, 34);
  // The median of the ratios, not the ratio of the two medians above: saves of 4/2, 9/3 and 5/5 ms
  // give 2, 3 and 1, so 2.00, where the medians would give 5/3.
  bench::Row("save, qmlink / plain", bench::SpreadOf<Round>(done, [](const Round& r) { return r.programSave / r.plainSave; }), "%.2f", kGoal, 34);
  bench::Row("load, qmlink (ms)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.programLoad * 1e3; }), "%.2f", 0, 34);
  bench::Row("load, plain I/O (ms)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.plainLoad * 1e3; }), "%.2f", 0, 34);
  bench::Row("load, qmlink / plain", bench::SpreadOf<Round>(done, [](const Round& r) { return r.programLoad / r.plainLoad; }), "%.2f", kGoal, 34);
  // A missed goal shows only in the table; it does not change the exit status.
  return status;
}
