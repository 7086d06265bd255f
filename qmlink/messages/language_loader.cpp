#include "messages/language_loader.h"

#include "link/error_handler.h"
#include "messages/language_file.h"

namespace qm {
namespace {

constexpr int kLanguageFileLocation = 310;

}  // namespace

void LoadLanguageFile(Program& p) {
  p.currentFileName = p.requestedLanguageFile;
  std::string content;
  bool triedLanguageInUse = false;
  for (;;) {
    try {
      content = p.os.files.readFile(p.currentFileName);
      break;
    } catch (RunTimeError& e) {
      // At start-up every failure ends the program; later a missing file
      // leaves the language in use.
      if (e.number != 53 || !p.mainHandlerInstalled) throw;
      // When the language in use cannot be opened either, the table is kept
      // as it is: it still holds that language's texts.
      if (triedLanguageInUse || p.handlingError) return;
      if (e.location == 0) e.location = kLanguageFileLocation;
      e.step = Step::OpeningLanguageFile;
      ErrorHandler(p, e);
      triedLanguageInUse = true;
    }
  }
  if (p.currentFileName != p.requestedLanguageFile) return;
  ReadLanguageItems(content, p.messages);
  p.setup.languageFile = p.requestedLanguageFile;
}

}  // namespace qm
