#pragma once
// One printer run of reports over a data set, as qmlink makes it when the
// file is loaded, output to the printer is chosen and the reports are printed
// one after another with the same answers: its start (the condensed question
// answered, the geometry, the start codes), each report with the lines that
// separate it from the next, and the end codes; the bytes the printer gets.
#include <optional>
#include <string>
#include <vector>

#include "printing/analysis_runs.h"
#include "qmdata/report_setup.h"
#include "records/dataset.h"

namespace qmdata {

// The output actions, by their names on the command line.
enum class ReportKind { Config, Table, Weighted, Window, Average, Chart };

// The answers as typed; an option left out is none.
struct ReportAnswers {
  std::vector<ReportKind> kinds;
  std::optional<std::string> period, from, to, window, scaleLow, scaleHigh, offset;
  qm::ChartKind chart = qm::ChartKind::Bars;
  bool condensed = false;  // the answer to the condensed question, where the printer setup asks it
};

// The printer's bytes of the run. The offset goes first and the chart scale
// after it, as output menu keys 7 and 6 before the reports. An answer the
// screen refuses is an AnswerRefused (report_answers_options.h); a run-time
// error of the analyses goes on as it arose.
std::string PrinterRunBytes(qm::DataSet data, const ReportSetup& setup, const ReportAnswers& answers);

}  // namespace qmdata
