/*
 * Checks plots both as finished files and as the numbers behind them. DataSetOf builds data sets
 * in memory through the block check and decoding, and WritePlot draws them into a directory of the
 * test's own. The files are then read back: PNG by its bytes, SVG with python3, PDF with pdfinfo
 * and pdftotext, so these tools must be installed or the checks fail. The PlotCurves tests draw
 * nothing and compare points, gaps, marks and labels directly.
 */
#include "qmdata/plot_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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
  // The interval goes in as two bytes, high byte first: 10 is 0 and 10. The number of readings
  // below is stored the same way, so 500 becomes 1 and 244.
  b[7] = 1, b[8] = intervalTicks >> 8, b[9] = intervalTicks & 0xFF, b[10] = 2, b[11] = 5, b[12] = 1;
  b[32] = static_cast<int>(readings.size()) >> 8, b[33] = static_cast<int>(readings.size()) & 0xFF;
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_EQ(qm::CheckConfigBlock(d, true), qm::BlockCheck::Accepted);
  for (std::size_t i = 0; i < readings.size(); ++i) d.readings[i] = static_cast<std::int16_t>(readings[i]);
  qm::QuantityTypes types;
  // Each quantity gets the same name and unit, so the decoded one is temperature whichever number
  // the block holds. The literal is split because C is a hex digit and would be read as part of
  // the \xF8 escape; that byte is the degree sign in code page 437, and the PDF test looks for it
  // as "°C".
  types.fill({"temperature", "\xF8" "C"});
  qm::DecodeConfigBlock(d, types, {"s", "min", "h", "d", {"", "", "", "", "", "", ""}});
  d.dataSetName = "RUN1";
  return d;
}

// The data set as a file of another quantity would give it.
qm::DataSet Measuring(qm::DataSet d, const char* quantity, const char* unit, const char* idText) {
  // The data set comes by value, so the caller's stays as it was. Only the names change; readings
  // and interval are kept, and two sets with different units can share one wave.
  d.currentTypeName = quantity;
  d.currentTypeUnit = unit;
  d.idText1 = idText;
  d.idText2 = "";
  return d;
}

// A slow wave with an over-range reading every 97.
std::vector<int> Wave(int count) {
  std::vector<int> r(static_cast<std::size_t>(count));
  // The first over-range reading is at index 50, the next at 147. The wave itself stays between 20
  // and 180 counts, 2.5 to 22.5 units, so it never reaches 255 by accident.
  for (int i = 0; i < count; ++i) r[static_cast<std::size_t>(i)] = i % 97 == 50 ? 255 : 100 + static_cast<int>(80 * std::sin(i / 40.0));
  return r;
}

std::string Contents(const fs::path& p) {
  // Read as binary, so that no byte of a picture is changed. A file that cannot be opened gives an
  // empty string, which FaultOf then reports.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Output(const std::string& command) {
  std::string out;
  // Only standard output is caught unless the command redirects the rest. A tool that is not
  // installed gives no exception, just text that lacks what the test looks for.
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) out += buffer;
    pclose(f);
  }
  return out;
}

unsigned BigEndian32(const std::string& s, std::size_t at) {
  unsigned v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  // The cast to unsigned char keeps bytes above 127 from being extended with their sign. The bytes
  // 00 00 06 40 give 1600.
  return v;
}

// What a reader makes of the file: "" when it is a whole picture of its kind.
std::string FaultOf(const fs::path& file, PlotFormat format) {
  const std::string bytes = Contents(file);
  switch (format) {
    case PlotFormat::Png:
      if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "no PNG signature";
      // A PNG begins with 8 bytes of signature, then the length and the type of the IHDR chunk, 4
      // bytes each; the width follows at 16 and the height at 20.
      if (BigEndian32(bytes, 16) != 1600 || BigEndian32(bytes, 20) != 900) return "not 1600 x 900";
      // IEND is the closing chunk, so its absence means that the file was cut short.
      return bytes.find("IEND") == std::string::npos ? "no IEND chunk" : "";
    case PlotFormat::Svg: {
      // ElementTree puts the namespace in braces before the tag's name, hence endswith and not an
      // equal sign. A file that does not parse raises an exception, which also ends python3 with a
      // status other than 0.
      const std::string check = "python3 -c 'import sys, xml.etree.ElementTree as E; "
                                "sys.exit(0 if E.parse(sys.argv[1]).getroot().tag.endswith(\"svg\") else 1)' '" +
                                file.string() + "' 2>/dev/null";
      return std::system(check.c_str()) == 0 ? "" : "not an SVG document";
    }
    case PlotFormat::Pdf: {
      const std::string info = Output("pdfinfo '" + file.string() + "' 2>&1");
      // The line feed pins the match to the start of a line and makes the text 7 characters long,
      // the distance skipped before the number. Error messages are merged into info and so end up
      // in the fault.
      const auto at = info.find("\nPages:");
      const bool onePage = at != std::string::npos && std::stoi(info.substr(at + 7)) == 1;
      return onePage ? "" : "pdfinfo: " + info;
    }
  }
  // Each format returns inside the switch; this is for a value outside the enumeration.
  return "unknown format";
}

struct PlotFileTest : testing::Test {
  void SetUp() override {
    // Named after the running test, so that tests run side by side do not share files.
    dir = fs::path(testing::TempDir()) /
          (std::string("qmdata_plot_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // An interrupted run may have left files behind, and an old picture could pass for a new one.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PlotFileTest, EachFormatIsAWholePictureForOneAndSeveralSeries) {
  // The two differ in length and interval: 500 readings 10 s apart span under an hour and a half,
  // 300 a minute apart five hours. Each series holds a pointer to its data set, so both must
  // outlive the cases.
  const qm::DataSet one = DataSetOf(Wave(500)), two = DataSetOf(Wave(300), 60);
  struct Case {
    const char* what;
    PlotFormat format;
    std::vector<PlotSeries> series;
    PlotOptions options;
  };
  const double start = 1797753600;  // 2026-12-20 08:00:00
  // A series without a start is drawn over elapsed time, one with a start on the clock.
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
    // The case's format has the last word, so the PNG cases can leave their options empty.
    options.format = c.format;
    // The name has no extension, so the format can only come from the options. The running number
    // gives each case a new file, and none is judged by the picture of the one before.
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
  // The window of 51 is just one reading longer than the 50 of the data set.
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
      // Reached only when WritePlot returns normally; the failure is recorded and the loop goes on
      // to the next case.
      ADD_FAILURE() << "no PlotError";
    } catch (const PlotError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
  }
  // The next plot of the same process is drawn as if none had failed.
  WritePlot({{"RUN1", &d, {}}}, {}, (dir / "x.png").string());
  // The options were left empty, so this also shows that PNG is the default.
  EXPECT_EQ(FaultOf(dir / "x.png", PlotFormat::Png), "");
}

// A word of a PDF's text where pdftotext finds it, in points from the page's top left.
struct PdfWord {
  std::string text;
  double x = 0, y = 0;
};

std::vector<PdfWord> WordsOf(const fs::path& pdf) {
  // With -bbox pdftotext writes one element for each word, with the corners of its box; the
  // pattern takes the left and top edges and skips the others.
  const std::string xml = Output("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  // The delimiter re is needed because the pattern itself contains a parenthesis followed by a
  // quote, which would end a plain raw string.
  static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::vector<PdfWord> words;
  for (std::sregex_iterator i(xml.begin(), xml.end(), word), end; i != end; ++i)
    words.push_back({(*i)[3], std::stod((*i)[1]), std::stod((*i)[2])});
  return words;
}

// The first match wins. The pointer leads into the vector, so it is good only while that vector
// lives unchanged.
const PdfWord* Find(const std::vector<PdfWord>& words, const std::string& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

// The plot read back from its PDF: every axis named by its quantity and unit
// where it stands, the title naming every file, the legend what is drawn.
TEST_F(PlotFileTest, EachUnitHasItsAxisAndTheTextsSayWhatIsDrawn) {
  const qm::DataSet temperature = Measuring(DataSetOf(Wave(500)), "temperature", "\xF8" "C", "SITE #1");
  const qm::DataSet humidity = Measuring(DataSetOf(Wave(300), 60), "humidity", "%RH", "HALL B");
  const qm::DataSet pressure = Measuring(DataSetOf(Wave(400)), "pressure", "hPa", "ROOF");
  // A constant 120 counts without an over-range reading, so that nothing in the plot needs a
  // legend.
  const qm::DataSet calm = Measuring(DataSetOf(std::vector<int>(200, 120)), "temperature", "\xF8" "C", "SITE #1");
  struct Case {
    const char* what;
    std::vector<PlotSeries> series;
    PlotOptions options;
    std::vector<std::string> shown, absent;
    // The axes' first words: on the left from top to bottom, and on the right.
    std::vector<std::string> left, right;
  };
  // One period of 10min reads differently in each legend entry: 60 readings of 10 s in h:min:s, 10
  // readings of a minute in d:h:min. The waves bring the over-range entry, which the calm set must
  // not have.
  const Case cases[] = {
      {"one file, nothing to explain: no legend",
       {{"RUN1", &calm, {}}},
       {},
       {"temperature (°C)", "SITE #1"},
       {"RUN1", "over range"},
       {"temperature"},
       {}},
      {"two units: a second axis on the right, the periods in each file's units",
       {{"RUN1", &temperature, {}}, {"RUN2", &humidity, {}}},
       {PlotFormat::Pdf, "", "10min", {}},
       {"temperature (°C)", "humidity (%RH)", "RUN1: SITE #1", "RUN2: HALL B",
        "RUN1 (°C), averages of 0:10:00 h:min:s", "RUN2 (%RH), averages of 0:00:10 d:h:min", "over range"},
       {},
       {"temperature"},
       {"humidity"}},
      {"three units: stacked, the window's labels naming its length",
       {{"RUN1", &temperature, {}}, {"RUN2", &humidity, {}}, {"RUN3", &pressure, {}}},
       {PlotFormat::Pdf, "", {}, 25},
       {"temperature (°C)", "humidity (%RH)", "pressure (hPa)", "RUN3: ROOF", "RUN3 (hPa)", "(25 readings)"},
       {},
       {"temperature", "humidity", "pressure"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotOptions options = c.options;
    options.format = PlotFormat::Pdf;
    const fs::path file = dir / "plot.pdf";
    WritePlot(c.series, options, file.string());
    // Fatal, because the texts of a broken file would only add misleading failures.
    ASSERT_EQ(FaultOf(file, PlotFormat::Pdf), "");
    const std::string text = Output("pdftotext '" + file.string() + "' - 2>/dev/null");
    for (const std::string& t : c.shown) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    for (const std::string& t : c.absent) EXPECT_EQ(text.find(t), std::string::npos) << t << "\n" << text;

    // The page is 720 points wide; labels within 60 of an edge stand beside the frames.
    const std::vector<PdfWord> words = WordsOf(file);
    // Below any real position, so the first label passes; each later one must then stand lower
    // than the one before, which fixes the order of the stack. Only first words are looked up, as
    // pdftotext splits "temperature (°C)" at the blank.
    double lastY = -1;
    for (const std::string& name : c.left) {
      const PdfWord* w = Find(words, name);
      ASSERT_NE(w, nullptr) << name;
      EXPECT_LT(w->x, 60) << name;
      EXPECT_GT(w->y, lastY) << name << " is not below the axis before it";
      lastY = w->y;
    }
    for (const std::string& name : c.right) {
      const PdfWord* w = Find(words, name);
      ASSERT_NE(w, nullptr) << name;
      // 660 is the page's 720 points less the same margin of 60.
      EXPECT_GT(w->x, 660) << name;
    }
    // The legend stands below the time axis's label, outside the readings.
    const PdfWord* timeLabel = Find(words, "elapsed");
    ASSERT_NE(timeLabel, nullptr);
    // y grows downwards, so a larger value is lower on the page. The plot without a legend has
    // neither word and passes through unchecked.
    for (const PdfWord& w : words) {
      if (w.text == "over" || w.text == "averages") {
        EXPECT_GT(w.y, timeLabel->y) << w.text;
      }
    }
  }
}

// A gap (NaN) as -1, so that whole curves compare with ==.
std::vector<double> GapsAsMinusOne(const std::vector<double>& v) {
  // NaN is not equal even to itself, so vectors holding it would never compare equal. No reading
  // in these tests is negative, which leaves -1 free for the gap.
  std::vector<double> out;
  for (const double x : v) out.push_back(std::isnan(x) ? -1 : x);
  return out;
}

TEST(PlotCurves, ReadingsLeftOutByTheOverRangeRuleAreGapsAndMarked) {
  const qm::DataSet d = DataSetOf({10, 20, 255, 40, 50, 255, 255, 80, 90});
  const SeriesCurve c = ReadingCurve(d, 100);
  // Each count is 0.125 units, so 10 gives 1.25 and 90 gives 11.25. The reading after an
  // over-range one is left out too: 40 and 80 become gaps although they are in range.
  EXPECT_EQ(GapsAsMinusOne(c.points.y), (std::vector<double>{1.25, 2.5, -1, -1, 6.25, -1, -1, -1, 11.25}));
  EXPECT_EQ(c.points.x.front(), 100);
  // Nine readings 10 s apart from 100 end at 100 + 8 * 10.
  EXPECT_EQ(c.points.x.back(), 180);
  // Only the readings of 255 are marked, at indexes 2, 5 and 6; the ones left out after them are
  // gaps without a mark.
  EXPECT_EQ(c.overRangeX, (std::vector<double>{120, 150, 160}));
}

TEST(PlotCurves, AveragesAreTheTableGroupsAtTheTableTimes) {
  // Groups of two 10 s readings; the second group holds only readings the rule leaves out.
  const qm::DataSet d = DataSetOf({10, 20, 255, 40, 50, 70, 90});
  const double period = PeriodReadings(d, "0:0:20");
  EXPECT_EQ(period, 2);
  const SeriesCurve c = AveragedCurve(d, period, 0);
  // A group stands at its end, not its start. The last one holds a single reading but still gets
  // the time of a full group, 80.
  EXPECT_EQ(c.points.x, (std::vector<double>{20, 40, 60, 80}));
  // 10 and 20 average 15 counts, or 1.875 units; 50 and 70 give 7.5. The lone 90 is averaged over
  // itself and not over two.
  EXPECT_EQ(GapsAsMinusOne(c.points.y), (std::vector<double>{1.875, -1, 7.5, 11.25}));
  EXPECT_EQ(c.overRangeX, (std::vector<double>{20}));

  struct Refusal {
    const char* period;
    const char* why;
  };
  // 15 s is one and a half intervals, and two minutes are 12 readings where the data set has 7.
  // The last three fail on their form: an unknown unit, a fraction and a blank.
  for (const Refusal& r : {Refusal{"0:0:15", "not a whole number of intervals of 10 s"},
                           Refusal{"0:2:0", "longer than the data set"}, Refusal{"0:0:0", "no time"},
                           Refusal{"15s", "not a whole number of intervals of 10 s"},
                           Refusal{"2min", "longer than the data set"}, Refusal{"0s", "no time"},
                           Refusal{"1m", "not a time such as 0:1:0 or 10min"},
                           Refusal{"1.5h", "not a time such as 0:1:0 or 10min"},
                           Refusal{"10 min", "not a time such as 0:1:0 or 10min"}}) {
    SCOPED_TRACE(r.period);
    try {
      PeriodReadings(d, r.period);
      ADD_FAILURE() << "accepted";
    } catch (const PlotError& e) {
      EXPECT_EQ(e.what(), std::string("average period \"") + r.period + "\": " + r.why);
    }
  }
}

// The table's form means what it means in each data set's interval; the form
// with a unit is the same length in every one, and the legend says it in the
// data set's own units.
TEST(PlotCurves, PeriodsInEitherFormAndTheirLabels) {
  // 800 readings of 10 s are a little over two hours, 1500 of a minute are 25 hours; so "2h" fits
  // both, and "1d" (1440 minutes) only the second.
  const qm::DataSet seconds = DataSetOf(Wave(800)), minutes = DataSetOf(Wave(1500), 60);
  const struct {
    const qm::DataSet* d;
    const char* period;
    // "0:1:0" is one minute in the first set, 6 readings, but one hour in the second, 60 readings.
    double readings;  // -1: refused for this data set
    const char* label;
  } cases[] = {
      {&seconds, "0:1:0", 6, "0:01:00 h:min:s"},   {&minutes, "0:1:0", 60, "0:01:00 d:h:min"},
      {&seconds, "30s", 3, "0:00:30 h:min:s"},     {&minutes, "30s", -1, ""},
      {&seconds, "10min", 60, "0:10:00 h:min:s"}, {&minutes, "10min", 10, "0:00:10 d:h:min"},
      {&seconds, "2h", 720, "2:00:00 h:min:s"},   {&minutes, "2h", 120, "0:02:00 d:h:min"},
      {&minutes, "1d", 1440, "1:00:00 d:h:min"},   {&seconds, "1d", -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.period) + (c.d == &seconds ? " of 10 s" : " of 1 min"));
    // The form is judged without a data set, so it passes even for the periods that this data set
    // refuses.
    EXPECT_EQ(PeriodFormFault(c.period), std::nullopt);
    if (c.readings < 0) {
      EXPECT_THROW(PeriodReadings(*c.d, c.period), PlotError);
      continue;
    }
    const double period = PeriodReadings(*c.d, c.period);
    EXPECT_EQ(period, c.readings);
    EXPECT_EQ(PeriodLabel(*c.d, period), c.label);
  }
  for (const char* bad : {"10m", "h", "-5s", "1:2:3:4", "2 h"})
    EXPECT_EQ(PeriodFormFault(bad), "not a time such as 0:1:0 or 10min") << bad;
  for (const char* none : {"0s", "0:0:0", ""}) EXPECT_EQ(PeriodFormFault(none), "no time") << none;
}

TEST(PlotCurves, WindowMarksSpanTheExtremeWindows) {
  const qm::DataSet d = DataSetOf({10, 30, 50, 20, 255, 90, 10, 12});
  // The pairs that count average 2.5, 5, 4.375 and 1.375 units. Readings 5 and 6, 90 and 10, would
  // give 6.25 and beat them all, but reading 5 is left out because it follows the over-range one.
  const std::vector<WindowMark> marks = WindowMarks(d, 2, 0);
  ASSERT_EQ(marks.size(), 2u);
  // Windows with a reading left out (indexes 4 and 5) do not count.
  EXPECT_TRUE(marks[0].highest);
  EXPECT_EQ(marks[0].value, 5);  // readings 1 and 2
  EXPECT_EQ(marks[0].startX, 10);
  // A mark runs to the end of its last reading's interval: readings 1 and 2 start at 10 and 20, so
  // it ends at 30.
  EXPECT_EQ(marks[0].endX, 30);
  EXPECT_FALSE(marks[1].highest);
  EXPECT_EQ(marks[1].value, 1.375);  // readings 6 and 7
  EXPECT_EQ(marks[1].startX, 60);
  EXPECT_EQ(marks[1].endX, 80);
}

// Spans are in seconds. The change from seconds to minutes comes exactly at 120, so 119 and 120
// check both sides of that limit.
TEST(PlotCurves, AxisUnitsFollowTheSpan) {
  EXPECT_STREQ(ElapsedUnitFor(119).name, "s");
  EXPECT_STREQ(ElapsedUnitFor(120).name, "min");
  EXPECT_STREQ(ElapsedUnitFor(3 * 3600).name, "h");
  EXPECT_STREQ(ElapsedUnitFor(3 * 86400).name, "d");
}

}  // namespace
}  // namespace qmdata
