/*
 * Checks plots at two levels. The PlotFileTest cases let WritePlot write real files into a
 * temporary directory and have FaultOf judge each one by its format, with an empty string meaning
 * no fault. The PlotCurves tests call the curve functions directly and compare their points, gaps
 * and marks with fixed numbers. Both levels take their input from DataSetOf, which turns a plain
 * list of counts into a decoded data set. The SVG and PDF checks run python3 and pdfinfo through
 * the shell, so both must be installed for these tests to pass.
 */
#include "qmdata/plot_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/config_block_decoding.h"
#include "qmdata/plot_curves.h"

namespace qmdata {
namespace {

namespace fs = std::filesystem;

// A one-byte instrument (full scale 25 over 200 counts: 0.125 units a count; 255 over range) with these
// readings, `intervalTicks` seconds apart, decoded as a load decodes it.
qm::DataSet DataSetOf(const std::vector<int>& readings, int intervalTicks = 10) {
  qm::DataSet d;
  d.idText1 = "SITE #1";
  d.idText2 = "ROOM 2";
  auto& b = d.configBlock;
  b[0] = 81, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
  // The interval is split into a high and a low byte, as is the reading count below: 300 readings
  // become 1 and 44, since 1 * 256 + 44 = 300.
  b[7] = 1, b[8] = intervalTicks >> 8, b[9] = intervalTicks & 0xFF, b[10] = 2, b[11] = 5, b[12] = 1;
  b[32] = static_cast<int>(readings.size()) >> 8, b[33] = static_cast<int>(readings.size()) & 0xFF;
  // This has to be an EXPECT: the ASSERT macros return without a value, which a function returning
  // a data set cannot do.
  EXPECT_EQ(qm::CheckConfigBlock(d, true), qm::BlockCheck::Accepted);
  for (std::size_t i = 0; i < readings.size(); ++i) d.readings[i] = static_cast<std::int16_t>(readings[i]);
  qm::QuantityTypes types;
  // The literal is split because C is a hexadecimal digit and would otherwise be taken into the
  // escape before it.
  types.fill({"temperature", "\xF8" "C"});
  qm::DecodeConfigBlock(d, types, {"s", "min", "h", "d", {"", "", "", "", "", "", ""}});
  d.dataSetName = "RUN1";
  return d;
}

// A slow wave with an over-range reading every 97.
std::vector<int> Wave(int count) {
  std::vector<int> r(static_cast<std::size_t>(count));
  // The wave stays between 20 and 180 counts, so only the inserted 255s are over range. They fall
  // at indexes 50, 147, 244 and so on; a wave of 50 readings therefore has none.
  for (int i = 0; i < count; ++i) r[static_cast<std::size_t>(i)] = i % 97 == 50 ? 255 : 100 + static_cast<int>(80 * std::sin(i / 40.0));
  return r;
}

// A file that cannot be opened reads as an empty string, which FaultOf then reports as a missing
// PNG signature.
std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The exit status is dropped, so a caller has to judge the command by its text. If the command
// cannot be started, the result is empty.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) out += buffer;
    pclose(f);
  }
  return out;
}

unsigned BigEndian32(const std::string& s, std::size_t at) {
  unsigned v = 0;
  // The cast keeps bytes from 0x80 up positive. The height 900 is stored as 00 00 03 84; with a
  // signed char, 0x84 would extend to a negative number and overwrite the higher bits with ones.
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// What a reader makes of the file: "" when it is a whole picture of its kind.
std::string FaultOf(const fs::path& file, PlotFormat format) {
  const std::string bytes = Contents(file);
  switch (format) {
    case PlotFormat::Png:
      if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "no PNG signature";
      // The signature takes 8 bytes and the length and type of the first chunk 8 more, so the
      // width starts at byte 16 and the height at byte 20.
      if (BigEndian32(bytes, 16) != 1600 || BigEndian32(bytes, 20) != 900) return "not 1600 x 900";
      return bytes.find("IEND") == std::string::npos ? "no IEND chunk" : "";
    case PlotFormat::Svg: {
      // The parser puts the namespace in front of the tag name, hence the test on its ending. A
      // parse error ends python3 with a non-zero status and so counts as a fault too.
      const std::string check = "python3 -c 'import sys, xml.etree.ElementTree as E; "
                                "sys.exit(0 if E.parse(sys.argv[1]).getroot().tag.endswith(\"svg\") else 1)' '" +
                                file.string() + "' 2>/dev/null";
      return std::system(check.c_str()) == 0 ? "" : "not an SVG document";
    }
    case PlotFormat::Pdf: {
      const std::string info = Output("pdfinfo '" + file.string() + "' 2>&1");
      // The leading line break ties the match to the start of a line. The 7 characters skipped
      // below are that break and "Pages:", and stoi passes over the blanks before the number.
      const auto at = info.find("\nPages:");
      const bool onePage = at != std::string::npos && std::stoi(info.substr(at + 7)) == 1;
      return onePage ? "" : "pdfinfo: " + info;
    }
  }
  return "unknown format";
}

struct PlotFileTest : testing::Test {
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running at the same time do
    // not delete each other's files.
    dir = fs::path(testing::TempDir()) /
          (std::string("qmdata_plot_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PlotFileTest, EachFormatIsAWholePictureForOneAndSeveralSeries) {
  // The sets differ in length and interval, 5000 s against 18000 s, so the plots with two series
  // have to fit unequal spans on one axis. The series hold only pointers to them, so both must
  // outlive the cases.
  const qm::DataSet one = DataSetOf(Wave(500)), two = DataSetOf(Wave(300), 60);
  struct Case {
    const char* what;
    PlotFormat format;
    std::vector<PlotSeries> series;
    PlotOptions options;
  };
  const double start = 1797753600;  // 2026-12-20 08:00:00
  const Case cases[] = {
      {"png, one", PlotFormat::Png, {{"RUN1", &one, {}}}, {}},
      {"png, two on the clock", PlotFormat::Png, {{"RUN1", &one, start}, {"RUN2", &two, start + 600}}, {}},
      {"svg, one averaged", PlotFormat::Svg, {{"RUN1", &one, {}}}, {PlotFormat::Svg, "", "0:1:0", {}}},
      {"svg, two with windows", PlotFormat::Svg, {{"RUN1", &one, {}}, {"RUN2", &two, {}}}, {PlotFormat::Svg, "T", {}, 20}},
      {"pdf, one on the clock", PlotFormat::Pdf, {{"RUN1", &one, start}}, {PlotFormat::Pdf, "", {}, 5}},
      {"pdf, two", PlotFormat::Pdf, {{"RUN1", &one, {}}, {"RUN2", &two, {}}}, {PlotFormat::Pdf, "", "0:0:30", {}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotOptions options = c.options;
    options.format = c.format;
    // The name has no extension, so the kind of picture can only come from options.format.
    const fs::path file = dir / ("plot" + std::to_string(++n));
    WritePlot(c.series, options, file.string());
    EXPECT_EQ(FaultOf(file, c.format), "");
  }
}

TEST_F(PlotFileTest, AnUnwritablePathOrAWindowTooLongIsAPlotErrorAndNoFile) {
  const qm::DataSet d = DataSetOf(Wave(50));
  struct Case {
    const char* what;
    std::string path;
    std::optional<int> window;
    std::string message;
  };
  const Case cases[] = {
      {"no such directory", (dir / "missing" / "x.png").string(), {}, (dir / "missing" / "x.png").string() + ": no such directory"},
      {"a directory", dir.string(), {}, dir.string() + ": is a directory"},
      {"window too long", (dir / "x.png").string(), 51, "a moving window of 51 readings is longer than RUN1 with its 50 readings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotOptions options;
    options.window = c.window;
    try {
      WritePlot({{"RUN1", &d, {}}}, options, c.path);
      ADD_FAILURE() << "no PlotError";
    } catch (const PlotError& e) {
      // The whole message is compared, so a change to the wording of a PlotError has to be made
      // here as well.
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
  }
  // The next plot of the same process is drawn as if none had failed.
  WritePlot({{"RUN1", &d, {}}}, {}, (dir / "x.png").string());
  EXPECT_EQ(FaultOf(dir / "x.png", PlotFormat::Png), "");
}

// A gap (NaN) as -1, so that whole curves compare with ==.
std::vector<double> GapsAsMinusOne(const std::vector<double>& v) {
  std::vector<double> out;
  for (const double x : v) out.push_back(std::isnan(x) ? -1 : x);
  return out;
}

TEST(PlotCurves, ReadingsLeftOutByTheOverRangeRuleAreGapsAndMarked) {
  const qm::DataSet d = DataSetOf({10, 20, 255, 40, 50, 255, 255, 80, 90});
  const SeriesCurve c = ReadingCurve(d, 100);
  // The rule leaves out an over-range reading and the one right after it: 255 at index 2 also
  // removes index 3, and the pair at 5 and 6 also removes 7. The others are counts times 0.125, so
  // 10 gives 1.25.
  EXPECT_EQ(GapsAsMinusOne(c.points.y), (std::vector<double>{1.25, 2.5, -1, -1, 6.25, -1, -1, -1, 11.25}));
  EXPECT_EQ(c.points.x.front(), 100);
  EXPECT_EQ(c.points.x.back(), 180);
  // Only the readings that are over range themselves are marked, not the ones left out after them:
  // indexes 2, 5 and 6 at 10 s each, from the start at 100.
  EXPECT_EQ(c.overRangeX, (std::vector<double>{120, 150, 160}));
}

TEST(PlotCurves, AveragesAreTheTableGroupsAtTheTableTimes) {
  // Groups of two 10 s readings; the second group holds only readings the rule leaves out.
  const qm::DataSet d = DataSetOf({10, 20, 255, 40, 50, 70, 90});
  const double period = PeriodReadings(d, "0:0:20");
  EXPECT_EQ(period, 2);
  const SeriesCurve c = AveragedCurve(d, period, 0);
  // Each average stands at the end of its group. The last group holds only the reading 90, yet it
  // stands at 80, where a full group would end.
  EXPECT_EQ(c.points.x, (std::vector<double>{20, 40, 60, 80}));
  EXPECT_EQ(GapsAsMinusOne(c.points.y), (std::vector<double>{1.875, -1, 7.5, 11.25}));
  // The mark keeps the time of the reading itself, index 2 at 20 s, and does not move to the end
  // of its group at 40.
  EXPECT_EQ(c.overRangeX, (std::vector<double>{20}));

  struct Refusal {
    const char* period;
    const char* why;
  };
  // The set spans 7 readings of 10 s, 70 s in all: 15 s would be one and a half intervals, and 2
  // minutes is more than the whole set.
  for (const Refusal& r : {Refusal{"0:0:15", "not a whole number of intervals of 10 s"},
                           Refusal{"0:2:0", "longer than the data set"}, Refusal{"0:0:0", "no time"},
                           Refusal{"1m", "not a time such as 0:1:0"}}) {
    SCOPED_TRACE(r.period);
    try {
      PeriodReadings(d, r.period);
      ADD_FAILURE() << "accepted";
    } catch (const PlotError& e) {
      EXPECT_EQ(e.what(), std::string("average period \"") + r.period + "\": " + r.why);
    }
  }
}

TEST(PlotCurves, WindowMarksSpanTheExtremeWindows) {
  const qm::DataSet d = DataSetOf({10, 30, 50, 20, 255, 90, 10, 12});
  // The windows that count start at indexes 0, 1, 2 and 6, with sums of 40, 80, 70 and 22 counts.
  // If the 90 were let in, the window of 90 and 10 would win with 100.
  const std::vector<WindowMark> marks = WindowMarks(d, 2, 0);
  ASSERT_EQ(marks.size(), 2u);
  // Windows with a reading left out (indexes 4 and 5) do not count.
  EXPECT_TRUE(marks[0].highest);
  EXPECT_EQ(marks[0].value, 5);  // readings 1 and 2
  EXPECT_EQ(marks[0].startX, 10);
  // A window ends where its last reading's interval ends: reading 2 starts at 20 s and lasts until
  // 30 s.
  EXPECT_EQ(marks[0].endX, 30);
  EXPECT_FALSE(marks[1].highest);
  EXPECT_EQ(marks[1].value, 1.375);  // readings 6 and 7
  EXPECT_EQ(marks[1].startX, 60);
  EXPECT_EQ(marks[1].endX, 80);
}

TEST(PlotCurves, AxisUnitsFollowTheSpan) {
  // The pair 119 and 120 pins the exact change from seconds to minutes; the spans below only show
  // that 3 hours and 3 days get their own units, not where the changes lie.
  EXPECT_STREQ(ElapsedUnitFor(119).name, "s");
  EXPECT_STREQ(ElapsedUnitFor(120).name, "min");
  EXPECT_STREQ(ElapsedUnitFor(3 * 3600).name, "h");
  EXPECT_STREQ(ElapsedUnitFor(3 * 86400).name, "d");
}

}  // namespace
}  // namespace qmdata
