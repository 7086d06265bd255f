// Texts from files holding control bytes, through whole reports: on paper a
// blank takes each control byte's place while the printer setup's codes, the
// line ends and the form feeds of the run stay; the screen keeps the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "data/analyses.h"
#include "reports/analysis_reports.h"
#include "unit/reports/analysis_report_fixture.h"

namespace qm {
namespace {

using namespace std::string_literals;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

std::string Blanked(std::string text) {
  std::replace_if(text.begin(), text.end(), IsControl, ' ');
  return text;
}

// Removes every occurrence of `part`; returns how many there were.
int EraseAll(std::string& bytes, const std::string& part) {
  int n = 0;
  for (size_t at; (at = bytes.find(part)) != std::string::npos; ++n) bytes.erase(at, part.size());
  return n;
}

// A data set whose identification texts, name, quantity name and model hold
// the bytes a file may bring: ESC (and ESC * 0 255 255, a graphics code that
// would take the rest of the report), FF, SI, DC2, BEL, BS, DEL and NUL.
struct FileTexts : test::AnalysisReportFixture {
  const std::string site = "North\x1b*0\xff\xffSite";
  const std::string run = "Run\x0c" "7";
  const std::string probe = "Probe\x0f\x12" "B";
  const std::string quantity = "Rad\x07\x08on\x7f";
  const std::string model = "QM\0-7"s;

  FileTexts() {
    DataSet& d = p.data;
    d.idText1 = site;
    d.idText2 = run;
    d.idText3 = probe;
    d.currentTypeName = quantity;
    d.modelDesignation = model;
    d.durationHeading = "hh:mm:ss";
    setReadings(Ramp(12));
    // The moving window's extremes of one reading mark two cells of the table.
    d.windowMarksValid = true;
    p.analysis.windowLength = 1;
    p.analysis.maxAverage = AverageValue(12, 1, d.unitsPerCount);
    p.analysis.minAverage = AverageValue(1, 1, d.unitsPerCount);
    p.analysis.resultValue = 0.3;
    p.printerSetup.markStartCode = "027,069";
    p.printerSetup.markEndCode = "027,070";
  }
  static std::string labelLine(const std::string& label, const std::string& value) {
    return label + std::string(80 - label.size() - value.size(), '_') + value;
  }
};

struct ReportTextsTest : ::testing::Test, FileTexts {};

TEST_F(ReportTextsTest, PaperGetsBlanksForTheTextsAndTheCodesOfTheSetup) {
  printerOutput();  // 80 columns without a margin
  p.printerSetup.printerPageLines = 200;  // no page of its own for a report
  SendPrinterCode(p, "027,064,015");  // ESC @, SI
  ConfigurationReport(p);
  OutputChannel(p.report.channel).flush();
  const size_t formFeed = os.printer.bytes.size();
  PageEject(p);
  PrintTable(p);
  PrintChart(p);
  PrintWholeDataSetAverage(p);
  SendPrinterCode(p, "018,012");  // DC2, FF
  const std::vector<std::string> lines = printedLines();
  const std::string& bytes = os.printer.bytes;

  // The run's own codes, line ends and form feed where they were sent, and no other control byte.
  ASSERT_TRUE(bytes.starts_with("\x1b@\x0f")) << ::testing::PrintToString(bytes.substr(0, 10));
  ASSERT_TRUE(bytes.ends_with("\r\n\x12\x0c"));
  ASSERT_EQ(bytes[formFeed], '\f');
  std::string rest = bytes.substr(0, formFeed) + bytes.substr(formFeed + 1);
  rest = rest.substr(3, rest.size() - 5);
  EXPECT_EQ(EraseAll(rest, "\x1b" "E"), 2);  // the marked cells
  EXPECT_EQ(EraseAll(rest, "\x1b" "F"), 12);  // after every cell
  EraseAll(rest, "\r\n");
  const auto stray = std::find_if(rest.begin(), rest.end(), IsControl);
  EXPECT_TRUE(stray == rest.end()) << ::testing::PrintToString(
      rest.substr(static_cast<size_t>(std::max<std::ptrdiff_t>(stray - rest.begin() - 40, 0)), 80));

  // The texts' other characters in their places.
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  const std::string title = "[ Run 7M114 North *0\xff\xffSite ]";  // 28 characters centred on 40
  EXPECT_EQ(lines[0], "\x1b@\x0f" + std::string(26, ' ') + title);
  EXPECT_TRUE(has(labelLine("M134", Blanked(site))));
  EXPECT_TRUE(has(labelLine("M71:", Blanked(run))));
  EXPECT_TRUE(has(labelLine("M72", Blanked(probe))));
  EXPECT_TRUE(has(labelLine("M136", "Rad  on ")));
  EXPECT_TRUE(has(labelLine("M137", "QM -7")));
  const std::string heading = "M169 PPM Rad  on ";
  EXPECT_TRUE(has("hh:mm:ss" + std::string(80 - 8 - heading.size(), ' ') + heading));  // the table's
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("M133 CELLAR ") && l.ends_with("PPM Rad  on "); }),
            1);  // the chart's title
  const std::string average = "   0.300PPM Rad  on ";
  EXPECT_TRUE(has("M169" + std::string(80 - 4 - average.size(), ' ') + average));
}

TEST_F(ReportTextsTest, TheScreenShowsTheBytesAsTheyAre) {
  screenOutput();
  ConfigurationReport(p);
  EXPECT_EQ(row(1), std::string(26, ' ') + "[ " + run + "M114 " + site + " ]");
  EXPECT_EQ(row(7), labelLine("M134", site));
  EXPECT_EQ(row(8), labelLine("M71:", run));
  EXPECT_EQ(row(9), labelLine("M136", quantity));
  EXPECT_EQ(row(10), labelLine("M137", model));
  EXPECT_EQ(row(19), labelLine("M72", probe));
}

}  // namespace
}  // namespace qm
