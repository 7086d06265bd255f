#pragma once
// The configuration report: who and what the data set is, one page of 19
// label lines under the title and the heading line.
namespace qm {

struct Program;

void ConfigurationReport(Program& p);

}  // namespace qm
