#include "messages/unsaved_read_text.h"

namespace qm {

// Code page 437; Polish and Hungarian letters the code page lacks are written
// as the nearest plain letter, as their language files do. A hex escape is
// closed off by ending the literal where a hex digit follows it.
const OwnText kUnsavedReadText = {
    "The data read at %s is not saved.",
    "Les donn\x82" "es lues \x85 %s ne sont pas sauvegard\x82" "es.",
    "Die um %s gelesenen Daten sind nicht gespeichert.",
    "Data som l\x84stes in kl. %s \x84r inte sparade.",
    "Los datos le\xA1" "dos a las %s no est\xA0n guardados.",
    "I dati letti alle %s non sono salvati.",
    "De om %s gelezen gegevens zijn niet bewaard.",
    "Nincsenek elmentve az adatok, amelyeket %s-kor olvasott be.",
    "Dane odczytane o godz. %s nie sa zapisane.",
};

std::string UnsavedReadLine(const DataSet& d, std::string_view languageFile) {
  if (d.unsavedReadTime.empty()) return {};
  std::string line(InLanguage(kUnsavedReadText, languageFile));
  const size_t place = line.find("%s");
  if (place != std::string::npos) line.replace(place, 2, d.unsavedReadTime);
  return line;
}

}  // namespace qm
