#pragma once
// A program on the fakes with an instrument on the fake serial line: a
// configuration block that tests can change byte by byte, and readings.
#include <cstdint>
#include <string>
#include <vector>

#include "control.h"
#include "records/dataset.h"
#include "link/link.h"
#include "support/program_fixture.h"
#include "shell/error_handler.h"

namespace qm::test {

// A one-byte instrument of kind 81: 100 units full scale, a reading every
// 10 s on a 1 Hz clock, `count` readings announced.
inline std::vector<std::uint8_t> OneByteBlock(int count) {
  std::vector<std::uint8_t> b(kConfigBlockLength, 0);
  b[0] = 81;
  b[1] = 0x21;
  b[2] = 0x10;
  b[4] = 0x01;
  b[6] = 0x05;
  b[7] = 1;
  b[9] = 10;
  b[10] = 100;
  b[32] = static_cast<std::uint8_t>(count >> 8);
  b[33] = static_cast<std::uint8_t>(count & 0xFF);
  return b;
}

// The same with two-byte readings (kind 144, 1000 units full scale).
inline std::vector<std::uint8_t> TwoByteBlock(int count) {
  std::vector<std::uint8_t> b = OneByteBlock(count);
  b[0] = 144;
  b[2] = 0x21;
  b[10] = 100;
  b[12] = 1;
  return b;
}

struct LinkFixture : ProgramFixture {
  LinkFixture() {
    p.handler.errorHandler = ErrorHandler;
    p.menu.currentMenu = kMainMenu;
    p.comOpenString = "COM1:9600,N,8,1,DS,CD,CS100";
    p.messages.entries[171] = "S";
    p.setup.defaultIdText2 = "POINT";
    p.setup.defaultIdText3 = "NR";
  }
  // The instrument sends `block` and then `readings` after the reopening.
  void instrument(std::vector<std::uint8_t> block, const std::vector<std::uint8_t>& readings = {}) {
    block.insert(block.end(), readings.begin(), readings.end());
    qm7.bytes = std::move(block);
    qm7.attach(os.serial);
  }
  // Runs ReadInstrument in `mode`; the menu it ends in, or 0 when it returned.
  int read() {
    try {
      ReadInstrument(p, mode);
    } catch (const MenuTransfer& t) {
      return t.menu;
    }
    return 0;
  }
  ReadMode mode = ReadMode::Transfer;
  // The wire log without the open text, for comparing whole exchanges.
  std::vector<std::string> wire() const {
    std::vector<std::string> out;
    for (const std::string& e : os.serial.log) out.push_back(e.rfind("open ", 0) == 0 ? "open" : e);
    return out;
  }

  fake::AckPacedInstrument qm7;
};

}  // namespace qm::test
