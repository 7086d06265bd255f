#pragma once
// The report options as the answers to the report questions: each typed text
// read as its field reads it and judged as its screen judges it, a refused
// one thrown with the screen's reason in words.
#include <optional>
#include <stdexcept>
#include <string>

#include "data/report_answers.h"
#include "data/report_answers_range.h"
#include "records/analysis_state.h"
#include "records/dataset.h"
#include "records/message_table.h"

namespace qmdata {

// An answer the screen refuses: "--period 0:0:7: <the reason>", in UTF-8.
struct AnswerRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An option's name and its text as typed; none for an option left out,
// which is the empty answer.
struct TypedAnswer {
  const char* option;
  std::optional<std::string> text;
};

class AnswerJudge {
 public:
  AnswerJudge(const qm::DataSet& data, const qm::MessageTable& messages, qm::RangeSelection& range)
      : data_(data), messages_(messages), range_(range) {}

  // A time as the time field takes it; a stray character is noted in
  // range.timeFormatError as the field notes it.
  qm::ElapsedTime time(const TypedAnswer& a, bool zeroAllowed) const;
  // A number as a number field takes it.
  double number(const TypedAnswer& a, bool wholeNumber, bool zeroAllowed) const;

  // The table's (`tableReport`) or the chart's period into range.period and
  // range.periodText; true when the table's empty answer asks for the
  // whole-data-set average instead.
  bool period(const TypedAnswer& a, bool tableReport) const;
  // The time-weighted average's reference period into the range.
  void referencePeriod(const TypedAnswer& a) const;
  // The span's start and end into the range; an end left out is the data
  // set's end (the screen refuses an empty one).
  void span(const TypedAnswer& from, const TypedAnswer& to) const;
  // The moving window's length, then its span; the range as the window slides over it.
  int window(const TypedAnswer& length, const TypedAnswer& from, const TypedAnswer& to) const;

  // Throws the refusal of `r` for the answer `a`.
  template <typename T>
  const T& accepted(const qm::AnswerResult<T>& r, const TypedAnswer& a) const {
    if (!r.accepted()) refuse(*r.refusal, a);
    return r.value;
  }
  [[noreturn]] void refuse(const qm::Refusal& r, const TypedAnswer& a) const;

 private:
  const qm::DataSet& data_;
  const qm::MessageTable& messages_;
  qm::RangeSelection& range_;
};

}  // namespace qmdata
