// Item reading and the text forms on arbitrary bytes: no crash, no endless
// reading, and a picture form that keeps the picture's width.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "config/item_reader.h"
#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace {

// Every read takes at least one byte, so more reads than bytes means a loop.
template <class Read>
void ReadAll(std::string_view input, Read read) {
  qm::ItemReader reader(input);
  try {
    for (size_t reads = 0; !reader.atEnd(); ++reads) {
      if (reads > input.size()) __builtin_trap();
      read(reader, reads);
    }
  } catch (const qm::RunTimeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ReadAll(input, [](qm::ItemReader& r, size_t) { r.ReadTextItem(); });
  ReadAll(input, [](qm::ItemReader& r, size_t) { r.ReadNumberItem(); });
  ReadAll(input, [](qm::ItemReader& r, size_t n) {
    if (n % 2) {
      r.ReadNumberItem();
    } else {
      r.ReadTextItem();
    }
  });

  const double spelled = qm::TextToNumber(input);
  qm::PrintForm(spelled);
  qm::KeyboardItem(input);
  qm::UpperCase(input);
  try {
    qm::HexText(spelled);
  } catch (const qm::RunTimeError&) {
  }
  if (size >= sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    const std::string_view picture = input.substr(sizeof x, 24);
    const std::string text = qm::PictureForm(picture, x);
    if (text.size() != picture.size() && text[0] != '%') __builtin_trap();
    qm::PrintForm(x);
  }
  return 0;
}
