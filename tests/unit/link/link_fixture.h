#pragma once
// A program on the fakes with an instrument on the fake serial line: a
// configuration block that tests can change byte by byte, and readings.
#include <cstdint>
#include <string>
#include <vector>

#include "control.h"
#include "records/dataset.h"
#include "link/link.h"
#include "support/instrument_blocks.h"
#include "support/program_fixture.h"
#include "shell/error_handler.h"

namespace qm::test {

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
