#include "config/language_items.h"

#include "config/item_reader.h"
#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {

void ReadLanguageItems(std::string_view content, MessageTable& table) {
  // A language file must end its last item, the count, with a line end.
  ItemReader reader(content, CutItem::InputPastEnd);
  int k = -1;
  while (!reader.atEnd()) {
    if (k + 1 >= kMessageCapacity) throw RunTimeError(kBadDataFile);
    ++k;
    table.entries[static_cast<size_t>(k)] = reader.ReadTextItem();
  }
  if (k < 0 || TextToNumber(table.entries[static_cast<size_t>(k)]) != k + 1) {
    throw RunTimeError(kBadDataFile);
  }
}

}  // namespace qm
