/*
 * Runs the chosen reports against a port that keeps the bytes it is sent, then returns those
 * bytes. The typed answers go through one judge, which refuses bad ones and settles the range. The
 * reports then work from the same data set, range, analysis results and printer state, bundled in
 * one run object. What an earlier step sets therefore stays in force for later ones, so the offset
 * and the chart scale must come before the first report.
 */
#include "qmdata/report_printer_run.h"

#include "data/dataset.h"
#include "data/report_answers_scale.h"
#include "printing/configuration_report.h"
#include "printing/kept_printer.h"
#include "printing/output_channel.h"
#include "printing/printer_run.h"
#include "printing/report_geometry.h"
#include "qmdata/report_answers_options.h"

namespace qmdata {
namespace {

// Good for one call of bytes(), which opens and closes the port and may change the data set and
// the printer codes.
class ReportsRun {
 public:
  ReportsRun(qm::DataSet& data, const ReportSetup& setup, const ReportAnswers& answers)
      : data_(data), answers_(answers), printer_(setup.printer),
        run_{data_, report_, setup.messages, analysis_, range_, printer_, screen_},
        judge_(data_, setup.messages, range_) {}

  std::string bytes() {
    start();
    // Output menu keys 7 and 6: no report, nothing between them and the next.
    if (answers_.offset) offset();
    if (answers_.scaleLow) scale();
    for (const ReportKind kind : answers_.kinds) {
      qm::OutputChannel(report_.channel).flush();
      report(kind);
      qm::OutputChannel(report_.channel).flush();
      qm::SeparateOutputs(report_, printer_.printerPageLines);
    }
    // The end codes need the channel still open; the bytes are taken last, after channel and port
    // are closed.
    qm::EndPrinterRun(report_, printer_);
    qm::OutputChannel(report_.channel).close();
    port_.close();
    return port_.bytes();
  }

 private:
  // The condensed question is asked only of a printer with a condensed code;
  // without condensed print its codes are left out at both ends.
  void start() {
    // Stays false for a printer without a condensed code, even when answers_.condensed is true, so
    // the geometry is then worked out for normal print.
    bool condensed = false;
    if (!printer_.condensedOnCode.empty()) {
      condensed = answers_.condensed;
      if (!condensed) {
        printer_.condensedOnCode.clear();
        printer_.condensedOffCode.clear();
      }
    }
    report_.printerOutput = true;
    qm::PrinterGeometry(report_, printer_, condensed);
    port_.open("LPT1:", {});
    qm::OutputChannel(report_.channel).openPrinter(port_, report_.deviceLineWidth);
    report_.extraOutputItem = 163;
    qm::BeginPrinterRun(report_, printer_);
  }

  void offset() {
    const TypedAnswer typed{"--offset", answers_.offset};
    const double value = judge_.number(typed, false, true);
    qm::ApplyOffset(data_, judge_.accepted(qm::JudgeOffset(data_, value), typed));
  }

  // Both ends are judged before anything is set, so a refused high end leaves the scale as it was.
  void scale() {
    const double low = judge_.number({"--scale (its low end)", answers_.scaleLow}, false, true);
    const double high = judge_.number({"--scale (its high end)", answers_.scaleHigh}, false, true);
    qm::SetChartScale(data_, analysis_, qm::JudgeChartScale(data_, report_.chartScale, low, high));
  }

  TypedAnswer period() const { return {"--period", answers_.period}; }
  TypedAnswer from() const { return {"--from", answers_.from}; }
  TypedAnswer to() const { return {"--to", answers_.to}; }

  // The table's questions: a period, whose empty answer is the whole-data-set average, then the span.
  void table(const TypedAnswer& periodAnswer) {
    if (judge_.period(periodAnswer, true)) {
      qm::RunWholeDataSetAverage(run_);
      return;
    }
    judge_.span(from(), to());
    qm::RunTable(run_);
  }

  void report(ReportKind kind) {
    switch (kind) {
      case ReportKind::Config: qm::ConfigurationReport(run_); break;
      case ReportKind::Table: table(period()); break;
      // The empty period makes table() take its average branch and return early, so --period,
      // --from and --to are not looked at.
      case ReportKind::Average: table({"the whole data set's period", ""}); break;
      case ReportKind::Weighted:
        judge_.referencePeriod(period());
        judge_.span(from(), to());
        qm::RunTimeWeightedAverage(run_);
        break;
      case ReportKind::Window: {
        const int readings = judge_.window({"--window", answers_.window}, from(), to());
        analysis_.windowLength = readings;
        qm::RunWindowExtremes(run_, data_, readings, [] { return false; });
        break;
      }
      case ReportKind::Chart:
        // Unlike table(), this passes false and ignores the result: a chart has no whole-data-set
        // branch.
        judge_.period(period(), false);
        judge_.span(from(), to());
        qm::RunChart(run_, answers_.chart);
        break;
    }
  }

  qm::DataSet& data_;
  const ReportAnswers& answers_;
  // A copy, because start() may clear its condensed codes and the caller's setup is const.
  qm::PrinterSetup printer_;
  qm::ReportState report_;
  qm::AnalysisResults analysis_;
  qm::RangeSelection range_;
  qm::ReportScreen screen_;
  qm::KeptPrinter port_;
  // Members are initialized in declaration order, so run_ and judge_ stand after everything they
  // are built from.
  qm::ReportRun run_;
  AnswerJudge judge_;
};

}  // namespace

std::string PrinterRunBytes(qm::DataSet data, const ReportSetup& setup, const ReportAnswers& answers) {
  return ReportsRun(data, setup, answers).bytes();
}

}  // namespace qmdata
