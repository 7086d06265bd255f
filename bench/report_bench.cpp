// The table and the chart of a whole data set to a printer target of kind
// file:, against writing the same bytes with plain buffered stdio.
//
//   report_bench [--rounds R]
//
// A data set of 65535 two-byte readings; the table and the chart with one
// reading a value or row, each printed through the program's report code,
// output channel and printer port the way the output actions menu does while
// printing. Each round then writes the bytes of that run with fopen, one
// fwrite a line and fclose. The table gives medians of the rounds and their ranges.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "link/config_block.h"
#include "link/reading_pictures.h"
#include "messages/language_file.h"
#include "platform/device_map.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/linux_printer.h"
#include "program.h"
#include "reports/analysis_reports.h"
#include "reports/report_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A two-byte instrument with 65535 readings a minute apart, over-range
// readings marked; the readings sweep the scale and now and then go over it.
void LoadDataSet(qm::Program& p) {
  auto& b = p.data.configBlock;
  b.fill(0);
  b[0] = 144;  // kind
  b[1] = 0x20;  // over-range readings marked
  b[2] = 0x21;  // two-byte readings
  b[4] = 0x01;
  b[6] = 0x05;
  b[7] = 1;     // ticks per second
  b[9] = 60;    // interval ticks
  b[10] = 100;  // full scale 100 x 10
  b[12] = 1;
  b[23] = 2;    // level
  b[32] = b[33] = 255;  // 65535 readings
  qm::CheckConfigBlock(p);
  qm::DecodeConfigBlock(p);
  for (int i = 0; i < p.data.readingCount; ++i)
    p.data.readings[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(i % 997 == 0 ? p.data.overRangeCount : (i * 37) % 1000);
  p.data.dataSetName = "BENCH";
  p.data.currentTypeName = "Radon";
  p.data.currentTypeUnit = "PPM";
}

// One report through the program's report code to the file target; the seconds taken.
double ProgramRun(const std::string& target, const std::function<void(qm::Program&)>& report) {
  qm::fake::FakePlatform fakes;
  qm::DeviceMap devices;
  devices.lpt[1] = "file:" + target;
  qm::host::LinuxPrinter printer(devices);
  qm::Platform platform{fakes.display, fakes.keys, fakes.clock, fakes.files, fakes.speaker,
                        fakes.shell,   printer,    fakes.serial};
  qm::Program p(platform);
  std::ifstream texts(QM_INSTALL_DIR "/QM7ENG.TXT", std::ios::binary);
  qm::ReadLanguageItems(std::string((std::istreambuf_iterator<char>(texts)), std::istreambuf_iterator<char>()),
                        p.messages);
  LoadDataSet(p);
  p.report.printerOutput = true;
  qm::PrinterGeometry(p.report, p.printerSetup, false);
  p.range.windowStart = 0;
  p.range.windowEnd = p.data.readingCount;
  p.range.period = 1;
  p.range.periodText = qm::FormatDuration(p.data, static_cast<float>(p.data.intervalTicks)).shortDurationText;
  p.analysis.barChart = true;

  const auto start = Clock::now();
  qm::OpenPrinterOutput(p);
  report(p);
  p.report.channel.close();
  p.os.printer.close();
  return SecondsSince(start);
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find('\n', from);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(from, end - from));
    from = end;
  }
  return lines;
}

// The same lines with buffered stdio: one fwrite a line, the stream's own buffer.
double StdioRun(const std::string& path, const std::vector<std::string>& lines) {
  const auto start = Clock::now();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::exit(2);
  for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), out);
  if (std::fclose(out) != 0) std::exit(2);
  return SecondsSince(start);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string Figure(const std::vector<double>& v, double scale) {
  char text[96];
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  std::snprintf(text, sizeof text, "%9.3f  (%.3f - %.3f)", Median(v) * scale, *low * scale, *high * scale);
  return text;
}

struct Measure {
  const char* name;
  std::function<void(qm::Program&)> report;
  std::vector<double> program, stdio, ratio;
  std::size_t bytes = 0, lines = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--rounds") rounds = std::max(3, std::atoi(argv[i + 1]));
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("report_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string target = (dir / "PRINTER.OUT").string();
  const std::string copy = (dir / "STDIO.OUT").string();

  Measure measures[] = {
      {"table", [](qm::Program& p) {
         p.report.reportTitle = "[ " + p.message(87) + " ]";
         qm::PrintTable(p);
       }, {}, {}, {}},
      {"chart", [](qm::Program& p) { qm::PrintChart(p); }, {}, {}, {}},
  };
  for (int round = 0; round < rounds; ++round) {
    for (Measure& m : measures) {
      std::filesystem::remove(target);
      const double program = ProgramRun(target, m.report);
      std::string written(static_cast<std::size_t>(std::filesystem::file_size(target)), '\0');
      std::ifstream(target, std::ios::binary).read(written.data(), static_cast<std::streamsize>(written.size()));
      const std::vector<std::string> split = Lines(written);
      m.bytes = written.size();
      m.lines = split.size();
      std::filesystem::remove(copy);
      const double stdio = StdioRun(copy, split);
      m.program.push_back(program);
      m.stdio.push_back(stdio);
      m.ratio.push_back(program / stdio);
    }
  }
  std::filesystem::remove_all(dir);

  std::printf("table and chart of 65535 readings (period 1) to a file: target, %d rounds\n", rounds);
  std::printf("%-34s %s\n", "", "median     (range)");
  for (const Measure& m : measures) {
    std::printf("%s: %zu bytes in %zu lines\n", m.name, m.bytes, m.lines);
    std::printf("  %-32s %s\n", "qmlink report code, ms", Figure(m.program, 1e3).c_str());
    std::printf("  %-32s %s\n", "stdio fopen/fwrite/fclose, ms", Figure(m.stdio, 1e3).c_str());
    std::printf("  %-32s %s\n", "qmlink / stdio", Figure(m.ratio, 1).c_str());
  }
  return 0;
}
