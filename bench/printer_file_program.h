#pragma once
// What the report benchmarks share: a program on the platform fakes whose
// printer is a real file: target, with the English texts and a two-byte data
// set of 65535 readings; and the lines of what was printed.
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/language_items.h"
#include "data/reading_pictures.h"
#include "link/config_block.h"
#include "platform/device_map.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/linux_printer.h"
#include "program.h"
#include "reports/report_engine.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline qm::DeviceMap FileTarget(const std::string& path) {
  qm::DeviceMap devices;
  devices.lpt[1] = "file:" + path;
  return devices;
}

// Printing to `target` (a file:, or the target `devices` map LPT1 to) with
// the printer setup's defaults, once it is opened.
struct PrinterFileProgram {
  explicit PrinterFileProgram(const std::string& target) : PrinterFileProgram(FileTarget(target)) {}
  explicit PrinterFileProgram(const qm::DeviceMap& devices) : printer(devices) {
    std::ifstream texts(QM_INSTALL_DIR "/QM7ENG.TXT", std::ios::binary);
    qm::ReadLanguageItems(std::string((std::istreambuf_iterator<char>(texts)), std::istreambuf_iterator<char>()),
                          p.messages);
    p.report.printerOutput = true;
    qm::PrinterGeometry(p.report, p.printerSetup, false);
  }
  // The printer channel opened, `report` written, the channel and port closed; the seconds taken.
  template <class Report>
  double print(Report&& report) {
    const auto start = Clock::now();
    qm::OpenPrinterOutput(p);
    report(p);
    qm::OutputChannel(p.report.channel).close();
    p.os.printer.close();
    return SecondsSince(start);
  }

  qm::fake::FakePlatform fakes;
  qm::host::LinuxPrinter printer;
  qm::Platform platform{fakes.display, fakes.keys,   fakes.clock, fakes.files,
                        fakes.speaker, fakes.shell, printer,     fakes.serial};
  qm::Program p{platform};
};

// A two-byte instrument of kind 144: 65535 readings a minute apart, 1000
// units full scale; `overRangeMarked` makes byte 1 mark over-range readings.
inline void TwoByteDataSet(qm::Program& p, bool overRangeMarked) {
  auto& b = p.data.configBlock;
  b.fill(0);
  b[0] = 144;
  b[1] = overRangeMarked ? 0x20 : 0x21;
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
  p.data.dataSetName = "BENCH";
}

// The two-byte data set with readings `intervalTicks` s apart that sweep the
// scale and now and then (one in 997) go over it, marked; the range is the
// whole set with a period of one interval.
inline void SweepingDataSet(qm::Program& p, int intervalTicks) {
  TwoByteDataSet(p, true);
  p.data.configBlock[8] = 0;
  p.data.configBlock[9] = static_cast<std::uint8_t>(intervalTicks);
  qm::CheckConfigBlock(p);
  qm::DecodeConfigBlock(p);
  for (int i = 0; i < p.data.readingCount; ++i)
    p.data.readings[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(i % 997 == 0 ? p.data.overRangeCount : (i * 37) % 1000);
  p.data.currentTypeName = "Radon";
  p.data.currentTypeUnit = "PPM";
  p.range.windowStart = 0;
  p.range.windowEnd = p.data.readingCount;
  p.range.period = 1;
  p.range.periodText = qm::FormatDuration(p.data, static_cast<float>(p.data.intervalTicks)).shortDurationText;
  p.analysis.barChart = true;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of a byte stream, each with its line end.
inline std::vector<std::string> Lines(const std::string& bytes) {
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

}  // namespace bench
