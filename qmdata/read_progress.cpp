#include "qmdata/read_progress.h"


#include <string>
#include <utility>

#include "config/progress_line.h"
#include "platform/cp437.h"

namespace qmdata {

ProgressLine::ProgressLine(qm::Clock& clock, int total, Writer write)
    : clock_(clock), total_(total), write_(std::move(write)) {
  startedAt_ = clock_.monotonic();
  draw(0, startedAt_);
}

void ProgressLine::finished() {
  if (ended_) return;
  if (drawnCount_ != total_) draw(total_, clock_.monotonic());
  end();
}

void ProgressLine::end() {
  if (ended_) return;
  ended_ = true;
  write_("\n");
}

void ProgressLine::draw(int count, std::chrono::milliseconds now) {
  if (ended_) return;
  // Back to the start of the line, the line, and what was longer cleared.
  write_("\r" + qm::Cp437ToUtf8(qm::ProgressLineText(count, total_, now - startedAt_)) + "\x1b[K");
  drawnCount_ = count;
  drawnAt_ = now;
}

}  // namespace qmdata
