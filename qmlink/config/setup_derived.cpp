// Values derived from the setup records: the serial open text, the layout
// rows and the bytes of the printer code strings.
#include "config/setup_files.h"
#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {

std::string PrinterCodeBytes(std::string_view code) {
  std::string bytes;
  // Three digits and one separator per code; the separators are never looked at.
  for (size_t i = 0; i < code.size(); i += 4) {
    const double value = NearestWhole(TextToNumber(code.substr(i, 3)));
    if (!(value >= 0 && value <= 255)) throw RunTimeError(kRefusedRequest);  // not a character code
    bytes += static_cast<char>(static_cast<unsigned char>(value));
  }
  return bytes;
}

std::string LineSpeedText(const ProgramSetup& s) { return PlainForm(TextToNumber(s.baudRate)); }

std::string ComOpenText(const ProgramSetup& s, Handshake handshake) {
  const std::string text = s.comPort + LineSpeedText(s) + ",N,8,1";
  return handshake == Handshake::With ? text + ",DS,CD,CS100" : text;
}

Layout ComputeLayout(const ProgramSetup& s) {
  Layout l;
  l.bottomRow = s.screenRows;
  l.lastColumn = s.screenWidth - 1;
  l.centreColumn = ToInteger(s.screenWidth / 2.0);
  l.topRow = ToInteger(s.screenRows / 5.0);
  l.promptRow = ToInteger(s.screenRows / 2.5);
  l.middleRow = ToInteger(s.screenRows / 2.0);
  l.lowerRow = ToInteger(s.screenRows / 1.25);
  return l;
}

}  // namespace qm
