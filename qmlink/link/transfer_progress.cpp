#include "link/transfer_progress.h"

#include "ui/console.h"
#include "config/progress_line.h"

namespace qm {
namespace {

// Two rows below the transfer time (the heading sits on the prompt row, then
// a blank row, the date and the time).
int ProgressRow(const Program& p) { return p.layout.promptRow + 5; }

}  // namespace

TransferProgress::TransferProgress(Program& p, int total) : p_(p), total_(total) {
  startedAt_ = p.os.clock.monotonic();
  draw(0, startedAt_);
}

void TransferProgress::finished() {
  if (drawnCount_ != total_) draw(total_, p_.os.clock.monotonic());
}

void TransferProgress::draw(int count, std::chrono::milliseconds now) {
  const std::string text = ProgressLineText(count, total_, now - startedAt_);
  SetCursor(p_, ProgressRow(p_), CentredColumn(p_, text), 0);
  Print(p_, text);
  // The screen is not otherwise brought up to date during the transfer.
  UpdateScreen(p_);
  drawnCount_ = count;
  drawnAt_ = now;
}

}  // namespace qm
