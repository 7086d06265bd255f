// The configuration report to a printer target of kind file:, against writing
// the same bytes with plain stdio: once with one write per line (the system
// calls the printer channel makes) and once fully buffered.
//
//   config_report_bench [--reports N] [--rounds R]
//
// Each round prints N reports through the program's own report code and
// printer port, then writes the bytes that run produced with the two
// baselines; the table gives medians of the rounds and their ranges.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control.h"
#include "link/config_block.h"
#include "messages/language_file.h"
#include "platform/device_map.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/linux_printer.h"
#include "program.h"
#include "reports/report_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A two-byte instrument of kind 144 with 65535 readings, as the block announces them.
void LoadDataSet(qm::Program& p) {
  auto& b = p.data.configBlock;
  b.fill(0);
  b[0] = 144;         // kind
  b[1] = 0x21;
  b[2] = 0x21;        // two-byte readings
  b[4] = 0x01;
  b[6] = 0x05;
  b[7] = 1;           // ticks per second
  b[9] = 60;          // interval ticks
  b[10] = 100;        // full scale 100 x 10
  b[12] = 1;
  b[23] = 2;          // level
  b[32] = b[33] = 255;  // 65535 readings
  qm::CheckConfigBlock(p);
  qm::DecodeConfigBlock(p);
  p.data.dataSetName = "BENCH";
  p.data.transferDate = "12-20-2026";
  p.data.transferTime = "12:00:00";
  p.data.idText1 = "Boiler house";
  p.data.idText2 = "Stack 2";
  p.data.idText3 = "1234";
}

// N reports through the program's report code to the file target; the seconds taken.
double ProgramRun(const std::string& target, int reports) {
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

  const auto start = Clock::now();
  qm::OpenPrinterOutput(p);
  for (int i = 0; i < reports; ++i) qm::ConfigurationReport(p);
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

// The same lines with stdio, appended as the file target does; `perLine`
// flushes after each line, as the printer channel hands over whole lines.
double StdioRun(const std::string& path, const std::vector<std::string>& lines, bool perLine) {
  const auto start = Clock::now();
  FILE* out = std::fopen(path.c_str(), "ab");
  if (out == nullptr) std::exit(2);
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), out);
    if (perLine) std::fflush(out);
  }
  std::fclose(out);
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

}  // namespace

int main(int argc, char** argv) {
  int reports = 2000, rounds = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--reports") reports = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--rounds") rounds = std::max(3, std::atoi(argv[i + 1]));
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("config_report_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string target = (dir / "PRINTER.OUT").string();
  const std::string copy = (dir / "STDIO.OUT").string();

  std::vector<double> program, perLine, buffered;
  std::size_t bytes = 0, lines = 0;
  for (int round = 0; round < rounds; ++round) {
    std::filesystem::remove(target);
    program.push_back(ProgramRun(target, reports));
    std::ifstream in(target, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> split = Lines(written);
    bytes = written.size();
    lines = split.size();
    std::filesystem::remove(copy);
    perLine.push_back(StdioRun(copy, split, true));
    std::filesystem::remove(copy);
    buffered.push_back(StdioRun(copy, split, false));
  }
  std::filesystem::remove_all(dir);

  std::vector<double> ratioLine, ratioBuffered;
  for (int i = 0; i < rounds; ++i) {
    ratioLine.push_back(program[i] / perLine[i]);
    ratioBuffered.push_back(program[i] / buffered[i]);
  }
  std::printf("configuration report to a file: target, %d reports a round, %d rounds\n", reports, rounds);
  std::printf("bytes written a round: %zu in %zu lines (%.1f bytes a report)\n", bytes, lines,
              static_cast<double>(bytes) / reports);
  std::printf("%-44s %s\n", "", "median     (range)");
  std::printf("%-44s %s\n", "qmlink report code, ms per report", Figure(program, 1e3 / reports).c_str());
  std::printf("%-44s %s\n", "stdio, one write per line, ms per report", Figure(perLine, 1e3 / reports).c_str());
  std::printf("%-44s %s\n", "stdio, buffered, ms per report", Figure(buffered, 1e3 / reports).c_str());
  std::printf("%-44s %s\n", "qmlink / stdio one write per line", Figure(ratioLine, 1).c_str());
  std::printf("%-44s %s\n", "qmlink / stdio buffered", Figure(ratioBuffered, 1).c_str());
  return 0;
}
