#pragma once
// Reading the items of a language file into the message table.
#include <string_view>

#include "records/message_table.h"

namespace qm {

// Item k of the content becomes entry k; the last item is the count of items,
// itself included. Error 80 when the count is wrong, when there is no item at
// all, or when there are more items than the table holds (nothing is written
// past it); the entries read keep their new texts. Error 62 as the item
// reader raises it.
void ReadLanguageItems(std::string_view content, MessageTable& table);

}  // namespace qm
