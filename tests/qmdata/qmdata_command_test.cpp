// The built qmdata command run as a user runs it, on data files written by
// the core into a temporary directory, and compared with qmlink's reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/config_block_decoding.h"
#include "data/data_file.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "reports/analysis_reports.h"
#include "unit/reports/report_fixture.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A data set as an instrument sends it: one- (kind 81) or two-byte (144)
// readings, ticks per second and the interval in ticks.
struct SetCase {
  const char* name;
  int kind, ticksPerSecond, intervalTicks, count;
  double offset;
  std::vector<int> overRangeAt;  // reading indexes sent at the over-range count
};

qm::DataSet SentDataSet(const SetCase& c) {
  qm::DataSet d;
  d.transferDate = "12-20-2026";
  d.transferTime = "08:00:00";
  d.idText1 = "SITE, \"A\"";
  d.idText2 = "ROOM 2";
  d.idText3 = "1205";
  auto& b = d.configBlock;
  b[0] = c.kind, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
  b[7] = c.ticksPerSecond, b[8] = c.intervalTicks / 256, b[9] = c.intervalTicks % 256;
  b[10] = 2, b[11] = 5, b[12] = 1;
  b[32] = c.count / 256, b[33] = c.count % 256;
  qm::CheckConfigBlock(d, true);
  const int top = c.kind == 144 ? 999 : 199;
  for (int i = 0; i < c.count; ++i) d.readings[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 37) % top);
  for (const int i : c.overRangeAt) d.readings[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(d.overRangeCount);
  return d;
}

// The data set as qmlink holds it after a load and an offset.
qm::DataSet Decoded(qm::DataSet d, double offset) {
  qm::DecodeConfigBlock(d, {}, {"Sec", "Min", "Hrs", "Days", {"PPM", "PPB", "%", "%LEL", "mg/m3", "%VOL", "mV"}});
  if (offset != 0) qm::ApplyOffset(d, offset);
  return d;
}

struct QmdataCommand : ::testing::Test {
  QmdataCommand() {
    dir = fs::temp_directory_path() / ("qmdata_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~QmdataCommand() override {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& e : fs::directory_iterator(dir, ignored))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
  }
  // Run in the test's directory; `input` is its standard input. A run that
  // waits on something (a FIFO opened) ends with status 124.
  CommandRun qmdata(const std::string& args, const std::string& input = "/dev/null") const {
    const std::string command = "cd " + dir.string() + " && " + environment + " timeout 60 " + QMDATA_BINARY + " " + args + " --setup " +
                                QM_INSTALL_DIR + " >" + (dir / "out").string() + " 2>" + (dir / "err").string() +
                                " <" + input;
    CommandRun r;
    r.status = WEXITSTATUS(std::system(command.c_str()));
    r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    return r;
  }
  fs::path file(const std::string& name, const std::string& bytes) const {
    Spit(dir / name, bytes);
    return dir / name;
  }
  // One column of a CSV file as Python's csv module reads it.
  std::vector<std::string> column(const fs::path& csv, const std::string& name, char delimiter = ',') const {
    const std::string command = std::string("python3 ") + QMDATA_TEST_DIR + "/csv_column.py " + csv.string() + " " +
                                name + " '" + delimiter + "' >" + (dir / "column").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << csv;
    return Lines(Slurp(dir / "column"));
  }
  fs::path dir;
  std::string environment;  // such as TZ=Europe/Berlin, for the runs that follow
};

// The table's cells for a period of one reading, each trimmed; a cell without
// a usable reading is empty.
std::vector<std::string> TableCells(const qm::DataSet& d) {
  qm::test::ReportFixture f;
  f.p.data = d;
  f.printerOutput();
  f.p.range.windowStart = 0;
  f.p.range.windowEnd = d.readingCount;
  f.p.range.period = 1;
  f.p.range.periodText = "  0:00:01";
  qm::PrintTable(f.p);
  std::vector<std::string> cells;
  const auto lines = f.printedLines();
  // Each row: its time and a blank, then the cells in the width of their picture.
  const std::size_t width = d.readingFormat.size() + 1;
  for (std::size_t l = 4; l < lines.size(); ++l) {
    const std::string& row = lines[l];
    const std::size_t time = row.find_first_not_of(' ');
    // The headings of later pages are no rows.
    if (time == std::string::npos || row.find_first_not_of("0123456789:", time) != row.find(' ', time)) continue;
    for (std::size_t at = row.find(' ', time) + 1; at + width <= row.size(); at += width) {
      std::string cell = row.substr(at, width);
      cell.erase(0, cell.find_first_not_of(' '));
      cells.push_back(cell == "******" ? "" : cell);
    }
  }
  return cells;
}

const SetCase kSets[] = {
    {"one_byte_seconds", 81, 1, 10, 12, 0, {}},
    {"two_byte_hours", 144, 1, 7200, 30, 0, {}},
    {"one_reading", 81, 1, 10, 1, 0, {}},
    {"offset", 144, 1, 60, 40, 1.5, {}},
    {"over_range", 81, 1, 10, 25, 0, {3, 4, 10}},
    {"full_memory", 144, 1, 10, 65535, 0, {100, 65534}},
};

// Every value of the CSV is the table's cell, read back through Python's csv module.
TEST_F(QmdataCommand, CsvValuesAreTheTableCells) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.name);
    const qm::DataSet sent = SentDataSet(c);
    const fs::path data = file(std::string(c.name) + ".DAT", qm::FormatDataFile(sent));
    const fs::path csv = dir / (std::string(c.name) + ".csv");
    std::string args = "csv " + data.string() + " -o " + csv.string();
    if (c.offset != 0) args += " --offset " + qm::PlainForm(c.offset);
    const CommandRun r = qmdata(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const qm::DataSet held = Decoded(sent, c.offset);
    EXPECT_EQ(column(csv, "value"), TableCells(held));
    const auto counts = column(csv, "counts");
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(counts.back(), std::to_string(sent.readings[static_cast<std::size_t>(c.count - 1)]));
    const auto elapsed = column(csv, "elapsed_s");
    EXPECT_DOUBLE_EQ(std::stod(elapsed.back()),
                     static_cast<double>(c.count - 1) * c.intervalTicks / c.ticksPerSecond);
  }
}

// --start and --ended-at-transfer put the readings on the clock: a moment
// without an offset is on the local clock, and each time carries the offset
// of its zone at that moment, so that a clock change moves the offset and
// not the readings' spacing.
TEST_F(QmdataCommand, TimeColumnCarriesTheZonesOffset) {
  const fs::path data = file("T.DAT", qm::FormatDataFile(SentDataSet({"t", 81, 1, 3600, 3, 0, {}})));
  const bool tzdata = fs::exists("/usr/share/zoneinfo/Europe/Berlin");
  const struct {
    std::string zone, option;
    std::vector<std::string> times;  // none: refused, status 2
    bool needsTzdata;
  } cases[] = {
      {"UTC", "--start 2026-12-20T08:00:00", {"2026-12-20T08:00:00+00:00", "2026-12-20T09:00:00+00:00", "2026-12-20T10:00:00+00:00"}, false},
      {"UTC", "--start 2026-12-31T23:00:00", {"2026-12-31T23:00:00+00:00", "2027-01-01T00:00:00+00:00", "2027-01-01T01:00:00+00:00"}, false},
      // A zone of a fixed offset, written as POSIX does: five and a half hours ahead of UTC.
      {"IST-5:30", "--start 2026-12-20T08:00:00", {"2026-12-20T08:00:00+05:30", "2026-12-20T09:00:00+05:30", "2026-12-20T10:00:00+05:30"}, false},
      {"IST-5:30", "--start 2026-12-20T08:00:00Z", {"2026-12-20T13:30:00+05:30", "2026-12-20T14:30:00+05:30", "2026-12-20T15:30:00+05:30"}, false},
      {"IST-5:30", "--start 2026-12-20T08:00:00-03:30 --utc", {"2026-12-20T11:30:00+00:00", "2026-12-20T12:30:00+00:00", "2026-12-20T13:30:00+00:00"}, false},
      {"IST-5:30", "--start 2026-12-20T08:00:00 --utc", {"2026-12-20T02:30:00+00:00", "2026-12-20T03:30:00+00:00", "2026-12-20T04:30:00+00:00"}, false},
      // The transfer (2026-12-20 08:00:00) on the local clock is the last reading's moment.
      {"IST-5:30", "--ended-at-transfer --utc", {"2026-12-20T00:30:00+00:00", "2026-12-20T01:30:00+00:00", "2026-12-20T02:30:00+00:00"}, false},
      {"Europe/Berlin", "--ended-at-transfer", {"2026-12-20T06:00:00+01:00", "2026-12-20T07:00:00+01:00", "2026-12-20T08:00:00+01:00"}, true},
      // The clocks go back at 03:00 summer time: 02:00 comes twice, an hour apart.
      {"Europe/Berlin", "--start 2026-10-25T01:00:00", {"2026-10-25T01:00:00+02:00", "2026-10-25T02:00:00+02:00", "2026-10-25T02:00:00+01:00"}, true},
      {"Europe/Berlin", "--start 2026-10-25T01:00:00 --utc", {"2026-10-24T23:00:00+00:00", "2026-10-25T00:00:00+00:00", "2026-10-25T01:00:00+00:00"}, true},
      // The clocks go forward at 02:00: from 01:00 the next hour is 03:00, and 02:30 never is.
      {"Europe/Berlin", "--start 2027-03-28T01:00:00", {"2027-03-28T01:00:00+01:00", "2027-03-28T03:00:00+02:00", "2027-03-28T04:00:00+02:00"}, true},
      {"Europe/Berlin", "--start 2027-03-28T02:30:00", {}, true},
      {"Europe/Berlin", "--start 2027-03-28T02:30:00+01:00", {"2027-03-28T03:30:00+02:00", "2027-03-28T04:30:00+02:00", "2027-03-28T05:30:00+02:00"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone + " " + c.option);
    if (c.needsTzdata && !tzdata) continue;
    environment = "TZ=" + c.zone;
    fs::remove(dir / "t.csv");
    const CommandRun r = qmdata("csv " + data.string() + " " + c.option + " -o " + (dir / "t.csv").string());
    if (c.times.empty()) {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find("--start: 2027-03-28T02:30:00 is skipped by the local clock"), std::string::npos) << r.err;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(column(dir / "t.csv", "time"), c.times);
  }
}

// info and the whole-data-set report take the average from the same
// function; this shows that info writes its figure as the report does (the
// report's decimals and rounding), not that the figure is right: the next
// test works that out by hand.
TEST_F(QmdataCommand, InfoWritesTheAverageAsTheWholeDataSetReportDoes) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.name);
    const qm::DataSet sent = SentDataSet(c);
    const fs::path data = file(std::string(c.name) + ".DAT", qm::FormatDataFile(sent));
    const CommandRun r = qmdata("info " + data.string());
    ASSERT_EQ(r.status, 0) << r.err;
    qm::test::ReportFixture f;
    f.p.data = Decoded(sent, 0);
    f.printerOutput();
    const qm::AverageResult a = qm::WholeDataSetAverageOf(f.p.data);
    f.p.analysis.resultValue = a.resultValue;
    qm::PrintWholeDataSetAverage(f.p);
    std::string figure;
    for (const std::string& line : f.printedLines())
      if (line.find("M169") != std::string::npos) std::istringstream(line.substr(line.find("M169") + 4)) >> figure;
    ASSERT_FALSE(figure.empty());
    EXPECT_NE(r.out.find("average: " + figure.substr(0, figure.find_first_not_of("0123456789.-"))), std::string::npos)
        << r.out << figure;
    EXPECT_NE(r.out.find("readings: " + std::to_string(c.count) + "\n"), std::string::npos) << r.out;
  }
}

// info's average against figures worked out by hand, on a one-byte
// instrument of 0.125 units a count (full scale 25 over 200 counts).
TEST_F(QmdataCommand, InfoAverageIsTheMeanOfTheKeptReadings) {
  const struct {
    const char* what;
    std::vector<int> counts;
    std::string average;
  } cases[] = {
      // (8 + 16 + 24 + 40) / 4 = 22 counts: 2.75, to the two decimals of the readings.
      {"all kept", {8, 16, 24, 40}, "average: 2.75 PPM (0 readings left out)"},
      // 255 is over range and takes the 100 after it along: (8 + 16 + 24 + 32) / 4 = 20 counts.
      {"over range", {8, 16, 255, 100, 24, 32}, "average: 2.50 PPM (2 readings left out)"},
      {"nothing kept", {255, 8}, "average: none (2 readings left out)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qm::DataSet sent = SentDataSet({"hand", 81, 1, 10, static_cast<int>(c.counts.size()), 0, {}});
    for (std::size_t i = 0; i < c.counts.size(); ++i) sent.readings[i] = static_cast<std::int16_t>(c.counts[i]);
    const CommandRun r = qmdata("info " + file("HAND.DAT", qm::FormatDataFile(sent)).string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.average + "\n"), std::string::npos) << r.out;
  }
}

// Each bad file is named with its fault, the call ends with status 1, and
// the good files around it are still written.
TEST_F(QmdataCommand, BadFilesAreNamedAndTheOthersStillDone) {
  const std::string good = qm::FormatDataFile(SentDataSet(kSets[0]));
  std::string block300 = good;
  block300.replace(block300.find("\r\n81\r\n") + 2, 2, "300");
  const fs::path fifo = dir / "PIPE.DAT";
  ASSERT_EQ(std::system(("mkfifo " + fifo.string()).c_str()), 0);
  fs::create_directory(dir / "FOLDER.DAT");
  const fs::path locked = file("LOCKED.DAT", good);
  fs::permissions(locked, fs::perms::none);
  const bool lockHolds = !std::ifstream(locked).is_open();  // root reads it anyway
  const struct {
    fs::path path;
    std::string fault;
  } bad[] = {
      {file("SHORT.DAT", good.substr(0, good.size() - 12)), "SHORT.DAT, line"},
      {file("BLOCK.DAT", block300), "BLOCK.DAT: not a QM-7 data file or export file (line 6: "},
      {file("NOTES.DAT", "shopping list\r\nmilk\r\n"), "NOTES.DAT"},
      {dir / "FOLDER.DAT", "FOLDER.DAT: is a directory"},
      {fifo, "PIPE.DAT: is a pipe"},
      {locked, lockHolds ? "LOCKED.DAT: permission denied" : ""},
  };
  const fs::path out = dir / "csv";
  fs::create_directory(out);
  std::string args = "csv " + file("FIRST.DAT", good).string();
  for (const auto& b : bad) args += " " + b.path.string();
  args += " " + file("LAST.DAT", good).string() + " -o " + out.string();
  const CommandRun r = qmdata(args);
  EXPECT_EQ(r.status, 1);
  for (const auto& b : bad) {
    if (b.fault.empty()) continue;
    EXPECT_NE(r.err.find(b.fault), std::string::npos) << b.fault << "\n" << r.err;
  }
  EXPECT_TRUE(fs::exists(out / "FIRST.csv"));
  EXPECT_TRUE(fs::exists(out / "LAST.csv"));
  EXPECT_FALSE(fs::exists(out / "SHORT.csv"));
}

// A name from the DOS days is found whatever its case, directories included,
// and its working directory's setup with it.
TEST_F(QmdataCommand, AFileIsFoundInAnyCase) {
  fs::create_directory(dir / "DATA");
  const fs::path data = dir / "DATA" / "RUN1.DAT";
  std::ofstream(data, std::ios::binary) << qm::FormatDataFile(SentDataSet(kSets[0]));
  const CommandRun r = qmdata("info " + (dir / "data" / "run1.dat").string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("readings: 12"), std::string::npos) << r.out;
  EXPECT_EQ(qmdata("info " + (dir / "data" / "run2.dat").string()).status, 1);
}

// A file is never replaced without --force, and with it in full.
TEST_F(QmdataCommand, NothingIsOverwrittenWithoutForce) {
  const fs::path data = file("RUN1.DAT", qm::FormatDataFile(SentDataSet(kSets[0])));
  const fs::path target = file("x.csv", "keep me");
  CommandRun r = qmdata("csv " + data.string() + " -o " + target.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("x.csv: exists already"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(target), "keep me");
  r = qmdata("csv " + data.string() + " -o " + target.string() + " --force");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(target).substr(0, 6), "index,");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);  // no temporary file left
}

// The command line's manners: help, version and usage errors with status 2.
TEST_F(QmdataCommand, CommandLineManners) {
  const std::string data = file("RUN1.DAT", qm::FormatDataFile(SentDataSet(kSets[0]))).string();
  const struct {
    std::string args;
    int status;
    std::string out, err;
  } cases[] = {
      {"--help", 0, "csv", ""},
      {"-h", 0, "Usage: qmdata [OPTIONS] SUBCOMMAND", ""},
      {"csv -h", 0, "Usage: qmdata csv", ""},
      {"report -h", 0, "Usage: qmdata report", ""},
      {"--version", 0, "qmdata " QM_VERSION "\n", ""},
      {"", 2, "", "subcommand"},
      {"foo " + data, 2, "", "no subcommand \"foo\" (info, csv, plot, read, live, report)"},
      {"--bogus csv " + data, 2, "", "unknown option \"--bogus\" before the subcommand"},
      {"csv", 2, "", "files is required"},
      {"info " + data + " --start", 2, "", "--start"},
      {"csv " + data + " --bogus", 2, "", "bogus"},
      {"csv " + data + " " + data, 2, "", "-o DIR"},
      {"csv " + data + " --start yesterday", 2, "", "--start"},
      {"csv " + data + " --start 2026-12-20T08:00:00+24:00", 2, "", "--start"},
      {"csv " + data + " --start 2026-12-20T08:00:00+0100", 2, "", "--start"},
      {"csv " + data + " --delimiter ab", 2, "", "--delimiter \"ab\": one character"},
      {"csv " + data + " --delimiter '\"'", 2, "", "a quote or a line end"},
      {"csv " + data + " " + data + " --merge -o .", 2, "", "--merge writes one file"},
      {"plot " + data + " -o x.bmp", 2, "", ".png"},
      {"plot " + data, 2, "", "-o"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = qmdata(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Every usage error's line is named by the program, CLI11's own included.
    if (c.status == 2) {
      EXPECT_TRUE(r.err.starts_with("qmdata: ")) << r.err;
    }
  }
}

// --average takes the table's form and a length with its unit; a period of no
// form is a usage error, one that does not fit a file fails the plot.
TEST_F(QmdataCommand, PlotPeriodsInEitherForm) {
  const std::string seconds = file("SEC.DAT", qm::FormatDataFile(SentDataSet({"s", 81, 1, 10, 800, 0, {}}))).string();
  const std::string minutes = file("MIN.DAT", qm::FormatDataFile(SentDataSet({"m", 144, 1, 60, 300, 0, {}}))).string();
  const fs::path picture = dir / "x.png";
  const struct {
    std::string files, period;
    int status;
    std::string err;
  } cases[] = {
      {seconds, "30s", 0, ""},
      {seconds, "10min", 0, ""},
      {seconds, "2h", 0, ""},
      {seconds, "0:1:0", 0, ""},
      {seconds + " " + minutes, "10min", 0, ""},
      {seconds, "10m", 2, "--average \"10m\": not a time such as 0:1:0 or 10min"},
      {seconds, "0s", 2, "--average \"0s\": no time"},
      {seconds, "15s", 1, "SEC: average period \"15s\": not a whole number of intervals of 10 Sec"},
      {seconds + " " + minutes, "30s", 1, "MIN: average period \"30s\": not a whole number of intervals of 1 Min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files + " --average " + c.period);
    fs::remove(picture);
    const CommandRun r = qmdata("plot " + c.files + " --average " + c.period + " -o " + picture.string());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(fs::exists(picture), c.status == 0);
  }
}

// A path as one word of the shell, whatever it holds.
std::string Quoted(const fs::path& p) {
  std::string q = "'";
  for (const char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The first `n` lines of a file of CR LF lines.
std::string FirstLines(const std::string& text, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

// A number written with an exponent: a digit, then e or E, then a sign or digit.
bool HasExponent(const std::string& text) {
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char next = text[i + 1];
    if ((text[i] == 'e' || text[i] == 'E') && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        (std::isdigit(static_cast<unsigned char>(next)) || next == '+' || next == '-'))
      return true;
  }
  return false;
}

// No number of csv, info or --json is ever written with an exponent, and
// the JSON's numbers are still numbers.
TEST_F(QmdataCommand, NumbersArePlainDecimals) {
  const struct {
    const char* name;
    SetCase set;
    int fullScalePower;  // block value 12: the full scale's power of ten
    std::string lastElapsed, fullScale;
    double fullScaleValue;
  } cases[] = {
      {"10001 readings 10 s apart", {"long", 144, 1, 10, 10001, 0, {}}, 1, "100000", "25", 25},
      {"a full scale of 2.5E+16", {"huge", 144, 1, 10, 3, 0, {}}, 16, "20", "25000000000000000", 2.5e16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qm::DataSet sent = SentDataSet(c.set);
    sent.configBlock[12] = c.fullScalePower;
    const std::string data = file(std::string(c.set.name) + ".DAT", qm::FormatDataFile(sent)).string();
    const CommandRun csv = qmdata("csv " + data);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_FALSE(HasExponent(csv.out));
    const std::string last = Lines(csv.out).back();
    EXPECT_EQ(last.substr(0, last.find(',', last.find(',') + 1)), std::to_string(c.set.count - 1) + "," + c.lastElapsed);
    const CommandRun text = qmdata("info " + data);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_FALSE(HasExponent(text.out)) << text.out;
    EXPECT_NE(text.out.find("full scale: " + c.fullScale + " "), std::string::npos) << text.out;
    const CommandRun json = qmdata("info --json " + data);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_FALSE(HasExponent(json.out)) << json.out;
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_TRUE(j["full_scale"].is_number());
    EXPECT_DOUBLE_EQ(j["full_scale"].get<double>(), c.fullScaleValue);
    EXPECT_DOUBLE_EQ(j["interval_s"].get<double>(), 10);
    EXPECT_TRUE(j["average"].is_number() || j["average"].is_null()) << json.out;
  }
}

// "-" reads standard input and -o - writes standard output; plot, whose
// format only the name tells, refuses -o -.
TEST_F(QmdataCommand, DashIsTheStandardStreams) {
  const std::string good = qm::FormatDataFile(SentDataSet(kSets[0]));
  const std::string data = file("RUN1.DAT", good).string();
  const std::string csvOfFile = qmdata("csv " + data).out;
  ASSERT_EQ(csvOfFile.substr(0, 6), "index,");
  const std::string input = file("input", good).string();
  const struct {
    std::string args;
    int status;
    std::string out, err;
  } cases[] = {
      {"csv -", 0, csvOfFile, ""},
      {"csv - -o -", 0, csvOfFile, ""},
      {"csv " + data + " -o -", 0, csvOfFile, ""},
      {"info -", 0, "file: -\n", ""},
      {"info --json - -o -", 0, "\"file\":\"-\"", ""},
      {"info " + data + " - -o -", 0, " left out)\n\nfile: -\n", ""},
      {"info - -", 2, "", "only once"},
      {"plot - -o -", 2, "", "not standard output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = qmdata(c.args, input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "-"));
  }
  const CommandRun text = qmdata("info -", file("notes", "shopping list\r\nmilk\r\n").string());
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, "qmdata: standard input: not a QM-7 data file or export file (line 3: the file ends before its 5 texts)\n");
}

// A name with a line end or another control character keeps its message
// and its info block line whole, escaped as JSON escapes it.
TEST_F(QmdataCommand, ControlCharactersOfANameAreEscaped) {
  const std::string good = qm::FormatDataFile(SentDataSet(kSets[0]));
  const struct {
    std::string name, shown;
  } cases[] = {
      {"we\nird.DAT", "we\\nird.DAT"},
      {"tab\tand\rreturn.DAT", "tab\\tand\\rreturn.DAT"},
      {"esc\x1b[31m.DAT", "esc\\u001b[31m.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const fs::path bad = file("bad " + c.name, "shopping list\r\n");
    CommandRun r = qmdata("info " + Quoted(bad));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qmdata: " + (dir / "bad ").string() + c.shown +
                         ": not a QM-7 data file or export file (line 2: the file ends before its 5 texts)\n");
    r = qmdata("info " + Quoted(dir / ("missing " + c.name)));
    EXPECT_EQ(r.err, "qmdata: " + (dir / "missing ").string() + c.shown + ": no such file or directory\n");
    r = qmdata("info " + Quoted(file(c.name, good)));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).front(), "file: " + dir.string() + "/" + c.shown);
  }
}

// A file that fails before its readings is of some other kind and called
// that, with the line at fault; one that fails in its readings is a damaged
// data or export file and named as before.
TEST_F(QmdataCommand, AFileOfAnotherKindIsCalledThat) {
  const qm::DataSet sent = SentDataSet(kSets[0]);
  const std::string good = qm::FormatDataFile(sent);
  std::string unknownKind = good;
  unknownKind.replace(unknownKind.find("\r\n81\r\n") + 2, 2, "7");
  const std::string exported = qm::FormatExportFile(Decoded(sent, 0));
  std::string readme = "# qmlink\n";
  for (int line = 2; line < 12; ++line) readme += "- the computer side of the QM-7: point " + std::to_string(line) + "\n";
  readme += "LPT1:\nmore\n";
  const std::string other = ": not a QM-7 data file or export file (";
  const struct {
    const char* name;
    std::string content, err;
  } cases[] = {
      {"README.md", readme, "README.md" + other + "line 12: a level of \"LPT1:\", not a number)"},
      {"EMPTY.DAT", "", "EMPTY.DAT" + other + "line 1: the file ends before its 5 texts)"},
      {"KIND.DAT", unknownKind, "KIND.DAT" + other + "the configuration block is of no known instrument)"},
      {"HEAD.EXP", FirstLines(exported, 15), "HEAD.EXP" + other + "line 16: the file ends before its 20 describing lines)"},
      {"SHORT.DAT", FirstLines(good, 45), "SHORT.DAT, line 46: the file ends before its 12 readings"},
      {"SHORT.EXP", FirstLines(exported, 25), "SHORT.EXP, line 26: the file ends before its 12 readings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun r = qmdata("info " + file(c.name, c.content).string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qmdata: " + (dir / c.err).string() + "\n");
  }
}

// A FIFO, socket, device or directory under the name -o gives is refused
// with status 1 and left as it is, --force or not; none is opened, so a
// FIFO never holds the run up.
TEST_F(QmdataCommand, OnlyARegularFileIsReplaced) {
  const std::string data = file("RUN1.DAT", qm::FormatDataFile(SentDataSet(kSets[0]))).string();
  ASSERT_EQ(std::system(("mkfifo " + (dir / "pipe.png").string()).c_str()), 0);
  ASSERT_EQ(std::system(("python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('" + (dir / "socket.png").string() +
                         "')\"").c_str()),
            0);
  // A device of the test's own where it may make one, so that a fault never replaces the system's.
  const bool ownDevice = geteuid() == 0 && std::system(("mknod " + (dir / "full.png").string() + " c 1 7").c_str()) == 0;
  const fs::path device = ownDevice ? dir / "full.png" : fs::path("/dev/full");
  fs::create_directories(dir / "folder.png");
  fs::create_directories(dir / "csv" / "RUN1.csv");
  const struct {
    fs::path target;
    std::string why;
    std::function<bool(const fs::path&)> stays;
  } targets[] = {
      {dir / "pipe.png", "is a pipe, not a file", [](const fs::path& p) { return fs::is_fifo(p); }},
      {dir / "socket.png", "is a socket, not a file", [](const fs::path& p) { return fs::is_socket(p); }},
      {device, "is a device, not a file", [](const fs::path& p) { return fs::is_character_file(p); }},
      {dir / "folder.png", "is a directory", [](const fs::path& p) { return fs::is_directory(p) && fs::is_empty(p); }},
  };
  std::vector<std::pair<std::string, fs::path>> runs;  // the arguments and the target they name
  for (const auto& t : targets) {
    for (const char* command : {"info ", "plot "})
      if (t.target.extension() == ".png") runs.push_back({command + data + " -o " + t.target.string(), t.target});
    // For csv a directory is where NAME.csv goes.
    if (t.target != dir / "folder.png") runs.push_back({"csv " + data + " -o " + t.target.string(), t.target});
  }
  runs.push_back({"csv " + data + " -o " + (dir / "csv").string(), dir / "csv" / "RUN1.csv"});
  const auto entries = [&] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };
  qmdata("--version");  // its out and err are there from now on
  const auto before = entries();
  for (const auto& [args, target] : runs) {
    for (const char* force : {"", " --force"}) {
      SCOPED_TRACE(args + force);
      const CommandRun r = qmdata(args + force);
      EXPECT_EQ(r.status, 1);
      const auto& t = *std::find_if(std::begin(targets), std::end(targets), [&](const auto& x) {
        return x.target == target || (target.extension() == ".csv" && x.target == dir / "folder.png");
      });
      EXPECT_EQ(r.err, "qmdata: " + target.string() + ": " + t.why + "\n");
      EXPECT_TRUE(t.stays(target));
      EXPECT_EQ(entries(), before);  // no temporary file left
    }
  }
}

// --merge puts the rows of every file into one CSV in the order given, the
// file's name as given first; each form is read back by Python's csv module
// with its delimiter. A name holding the delimiter or a quote is quoted, and
// every empty value says in left_out why it is empty.
TEST_F(QmdataCommand, MergedCsvInEachSpreadsheetsForm) {
  const SetCase sets[] = {{"a", 81, 1, 10, 25, 0, {3, 4, 10}}, {"b", 144, 1, 60, 40, 0, {0, 39}}};
  const std::string names[] = {"A.DAT", "run;2 \"B\".DAT"};
  std::vector<std::string> files, values, leftOut;
  std::string args = "csv";
  for (int k = 0; k < 2; ++k) {
    const qm::DataSet sent = SentDataSet(sets[k]);
    file(names[k], qm::FormatDataFile(sent));
    args += " " + Quoted(names[k]);
    const qm::DataSet held = Decoded(sent, 0);
    const auto cells = TableCells(held);
    values.insert(values.end(), cells.begin(), cells.end());
    for (int i = 0; i < sets[k].count; ++i) {
      files.push_back(names[k]);
      const bool over = held.readings[static_cast<std::size_t>(i)] == held.overRangeCount;
      const bool after = i > 0 && held.readings[static_cast<std::size_t>(i - 1)] == held.overRangeCount;
      leftOut.push_back(over ? "over_range" : after ? "after_over_range" : "");
    }
  }
  const struct {
    std::string options;
    char delimiter;
    bool decimalComma;
  } forms[] = {
      {"--merge", ',', false},
      {"--merge --delimiter ';' --decimal-comma", ';', true},
      {"--merge --decimal-comma", ';', true},  // a decimal comma takes ; unless told otherwise
      {"--merge --delimiter , --decimal-comma", ',', true},
      {"--merge --delimiter \"$(printf '\\t')\"", '\t', false},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.options);
    const fs::path csv = dir / "merged.csv";
    fs::remove(csv);
    const CommandRun r = qmdata(args + " " + f.options + " -o " + csv.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string header = Slurp(csv).substr(0, Slurp(csv).find("\r\n"));
    std::string expectedHeader = "file,index,elapsed_s,elapsed,value,unit,counts,over_range,left_out";
    std::replace(expectedHeader.begin(), expectedHeader.end(), ',', f.delimiter);
    EXPECT_EQ(header, expectedHeader);
    EXPECT_EQ(column(csv, "file", f.delimiter), files);
    std::vector<std::string> expected = values;
    if (f.decimalComma)
      for (auto& v : expected) std::replace(v.begin(), v.end(), '.', ',');
    EXPECT_EQ(column(csv, "value", f.delimiter), expected);
    EXPECT_EQ(column(csv, "left_out", f.delimiter), leftOut);
    const auto elapsed = column(csv, "elapsed_s", f.delimiter);
    ASSERT_EQ(elapsed.size(), files.size());
    EXPECT_EQ(elapsed[24], "240");
    EXPECT_EQ(elapsed[25], "0");  // the second file starts again
    EXPECT_EQ(elapsed.back(), "2340");
  }
}

// The manual page lists every field of info --json with its type, and no
// field the output lacks: parsed from its list and held against the output.
TEST_F(QmdataCommand, InfoJsonFieldsAreTheManualPagesList) {
  std::ifstream page(std::string(QMDATA_TEST_DIR) + "/../../man/qmdata.1");
  ASSERT_TRUE(page.is_open());
  // The first tagged list of the info entry: ".It Li name Pq type".
  std::map<std::string, std::string> listed;
  bool inEntry = false, inList = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".It Cm info")) inEntry = true;
    if (inEntry && line.starts_with(".Bl -tag")) inList = true;
    if (!inList) continue;
    if (line == ".El") break;
    std::istringstream words(line);
    std::string it, li, name, pq, type;
    if (words >> it >> li >> name >> pq && it == ".It" && li == "Li" && pq == "Pq") {
      std::getline(words >> std::ws, type);
      listed[name] = type;
    }
  }
  ASSERT_FALSE(listed.empty()) << "no list of the JSON fields of info in qmdata(1)";
  const qm::DataSet sent = SentDataSet(kSets[4]);
  qm::DataSet allOver = SentDataSet({"all_over", 81, 1, 10, 2, 0, {0, 1}});
  const std::string files = file("RUN.DAT", qm::FormatDataFile(sent)).string() + " " +
                            file("OVER.DAT", qm::FormatDataFile(allOver)).string();
  const CommandRun r = qmdata("info --json " + files);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto types = [](const nlohmann::json& v) -> std::vector<std::string> {
    if (v.is_object()) return {"object"};
    if (v.is_string()) return {"text", "text or null"};
    if (v.is_number()) return {"number", "number or null"};
    if (v.is_null()) return {"number or null", "text or null"};
    return {"?"};
  };
  for (const std::string& line : Lines(r.out)) {
    const auto j = nlohmann::json::parse(line);
    std::map<std::string, nlohmann::json> fields;
    for (const auto& [key, value] : j.items()) {
      fields[key] = value;
      if (value.is_object())
        for (const auto& [inner, v] : value.items()) fields[key + "." + inner] = v;
    }
    for (const auto& [name, value] : fields) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(listed.count(name)) << "in the output, not in qmdata(1)";
      const auto can = types(value);
      EXPECT_NE(std::find(can.begin(), can.end(), listed[name]), can.end()) << listed[name] << ": " << value.dump();
    }
    for (const auto& [name, type] : listed) EXPECT_TRUE(fields.count(name)) << name << ": in qmdata(1), not in the output";
    EXPECT_EQ(j["format"], 1);
    EXPECT_EQ(j["identification"], (nlohmann::json{{"site", "SITE, 'A'"}, {"measuring_point", "ROOM 2"}, {"instrument", "1205"}}));
  }
  const auto first = nlohmann::json::parse(Lines(r.out).front());
  EXPECT_DOUBLE_EQ(first["interval_s"].get<double>(), 10);
  EXPECT_DOUBLE_EQ(first["duration_s"].get<double>(), Decoded(sent, 0).totalTicks);
  EXPECT_TRUE(nlohmann::json::parse(Lines(r.out).back())["average"].is_null());
}

}  // namespace
