// A data set read by its layout: a data file decoded as a load decodes it, an
// export file giving a data set the analyses treat the same.
#include "data/data_set_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/data_file.h"
#include "data/export_file.h"
#include "data/reading_pictures.h"
#include "platform/runtime_error.h"
#include "unit/data/sample_data_set.h"

namespace qm {
namespace {

const BlockTexts kTexts{"Sec", "Min", "Hrs", "Days", {"PPM", "PPB", "%", "%LEL", "mg/m3", "%VOL", "mV"}};

struct DataSetFileTest : ::testing::Test {
  // Each entry gets the same name and unit, so the texts a decode takes from this table do not
  // depend on which quantity type the block selects.
  DataSetFileTest() { types.fill({"CARBON MONOXIDE", "PPM"}); }
  // The sample set's data file, with block value `index` set to `value`.
  static std::string DataFile(int index = 33, int value = 3) {
    // The default arguments write the sample's own value back at index 33, so DataFile() is the
    // unchanged set. Only the block value changes: the readings stay as they are, even when the
    // block then announces another number of them.
    DataSet d = test::ThreeReadings();
    d.configBlock[static_cast<size_t>(index)] = value;
    return FormatDataFile(d);
  }
  // What a load makes of the sample set, and its export file.
  DataSet Loaded() const {
    DataSet d;
    ParseDataFile(DataFile(), d);
    // The parsed readings are put aside before the check and put back after it, so the decoded set
    // holds the file's counts whatever the check leaves in the vector.
    auto readings = d.readings;
    EXPECT_EQ(CheckConfigBlock(d, true), BlockCheck::Accepted);
    d.readings = readings;
    DecodeConfigBlock(d, types, kTexts);
    return d;
  }
  DataSetFile read(const std::string& content, const char* name = "data/run1.dat") const {
    return ReadDataSetFile(content, name, types, kTexts);
  }
  QuantityTypes types{};
};

TEST_F(DataSetFileTest, TellsTheLayoutByTheFirstItems) {
  std::string unquotedExport;
  for (char c : FormatExportFile(Loaded()))
    if (c != '"') unquotedExport += c;
  DataSet numberUnit = Loaded();
  numberUnit.currentTypeUnit = " 7";  // a unit code the language has no word for
  // A damaged data file still counts as a data file: a block value of 300, a cut after 70
  // characters or no content at all gives DataFile. Telling the layout is thus separate from
  // accepting the content, which is left to the read.
  const struct {
    const char* what;
    std::string content;
    FileLayout layout;
  } cases[] = {
      {"data file", DataFile(), FileLayout::DataFile},
      {"data file with a value no block holds", DataFile(0, 300), FileLayout::DataFile},
      {"data file cut after its texts", DataFile().substr(0, 70), FileLayout::DataFile},
      {"empty", "", FileLayout::DataFile},
      {"export file", FormatExportFile(Loaded()), FileLayout::ExportFile},
      {"export file without quotes", unquotedExport, FileLayout::ExportFile},
      {"export file whose unit is a number", FormatExportFile(numberUnit), FileLayout::ExportFile},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutOf(c.content), c.layout) << c.what;
}

TEST_F(DataSetFileTest, ADataFileIsDecodedAsALoadDecodesIt) {
  const DataSet expected = Loaded();
  const DataSetFile file = read(DataFile());
  const DataSet& d = file.data;
  EXPECT_EQ(file.layout, FileLayout::DataFile);
  // The name comes from the path alone: data/run1.dat loses its directory and extension and is put
  // in capitals.
  EXPECT_EQ(d.dataSetName, "RUN1");
  test::ExpectSameStoredFields(d, expected);
  // Four elements for three readings: the 0 at the end is the spare element, which the read has to
  // keep as well.
  EXPECT_EQ(d.readings, (std::vector<std::int16_t>{12, -7, 200, 0}));
  EXPECT_EQ(d.overRangeCount, expected.overRangeCount);
  EXPECT_EQ(d.fullScale, expected.fullScale);
  EXPECT_EQ(d.unitsPerCount, expected.unitsPerCount);
  EXPECT_EQ(d.intervalSeconds, expected.intervalSeconds);
  EXPECT_EQ(d.durationHeading, expected.durationHeading);
  EXPECT_EQ(d.modelDesignation, expected.modelDesignation);
  EXPECT_EQ(d.currentTypeUnit, "PPM");
  EXPECT_EQ(d.readingFormat, expected.readingFormat);
  EXPECT_EQ(d.timeText3, expected.timeText3);
}

TEST_F(DataSetFileTest, RefusesABlockThatCannotBeDecoded) {
  const struct {
    const char* what;
    std::string content;
    int error;
    std::string detail;
  } cases[] = {
      {"unknown kind", DataFile(0, 7), 80, "DATA/RUN1.DAT: the configuration block is of no known instrument"},
      {"no readings", DataFile(33, 0), 80, "DATA/RUN1.DAT: the configuration block announces no readings"},
      {"no ticks per second", DataFile(7, 0), 11, "DATA/RUN1.DAT: the configuration block cannot be decoded"},
      {"a value over 255", DataFile(12, 256), 80, "DATA/RUN1.DAT, line 18: a configuration block value of 256, not 0 to 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read(c.content, "DATA/RUN1.DAT");
      ADD_FAILURE() << "read without error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, c.error);
      EXPECT_EQ(e.detail, c.detail);
    }
  }
}

TEST_F(DataSetFileTest, AnExportFileAnalysesAsTheDataFileItCameFrom) {
  // Two minutes apart, so the headings and durations have days.
  DataSet loaded = test::ThreeReadings();
  loaded.configBlock[9] = 120;
  loaded.readings = {12, 255, 200, 0};  // 255: over range in a one-byte data file, a value in an export file
  // The export file is written from the decoded set, not from the raw sample, because it needs the
  // derived values; both sides of the comparison so start from the same counts.
  const DataSet fromData = read(FormatDataFile(loaded)).data;
  const DataSetFile file = read(FormatExportFile(fromData), "DATA/RUN1.EXP");
  const DataSet& d = file.data;
  EXPECT_EQ(file.layout, FileLayout::ExportFile);
  EXPECT_EQ(d.dataSetName, "RUN1");
  EXPECT_EQ(d.durationHeading, "Days:Hrs:Min:Sec");
  EXPECT_EQ(d.shortDurationHeading, fromData.shortDurationHeading);
  EXPECT_EQ(d.intervalUnitLabel, "Min");
  EXPECT_EQ(d.intervalInUnit, 2);
  // 90000 ticks at one per second are 25 hours, which at this interval read as one day and one
  // hour, so the day field is compared with a value other than 0 too.
  for (float ticks : {0.0f, 120.0f, 90000.0f}) {
    EXPECT_EQ(FormatDuration(d, ticks).durationText, FormatDuration(fromData, ticks).durationText);
    EXPECT_EQ(FormatDuration(d, ticks).shortDurationText, FormatDuration(fromData, ticks).shortDurationText);
  }
  EXPECT_EQ(PictureForm(d.readingFormat, d.fullScale), PictureForm(fromData.readingFormat, fromData.fullScale));
  // The one-byte marker is lost in an export file: 255 counts there as a reading.
  EXPECT_EQ(WholeDataSetAverageOf(fromData).skippedCount, 2);
  EXPECT_EQ(WholeDataSetAverageOf(d).skippedCount, 0);
  // No reading here equals 2000, so this copy of the data file's set averages all three readings,
  // (12 + 255 + 200) / 3 counts, as the export file's set does. Equality can then be exact.
  const DataSet withoutMarker = [&] {
    DataSet x = fromData;
    x.overRangeCount = 2000;
    return x;
  }();
  EXPECT_EQ(WholeDataSetAverageOf(d).resultValue, WholeDataSetAverageOf(withoutMarker).resultValue);
  const WindowExtremes a = MovingWindowExtremesOf(d, 2, 0, 2), b = MovingWindowExtremesOf(withoutMarker, 2, 0, 2);
  EXPECT_EQ(a.maxAverage, b.maxAverage);
  EXPECT_EQ(a.minEnd, b.minEnd);
}

}  // namespace
}  // namespace qm
