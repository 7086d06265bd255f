#include "messages/language_loader.h"

#include <optional>

#include "config/language_items.h"
#include "control.h"

namespace qm {
namespace {

constexpr int kLanguageFileLocation = 310;

}  // namespace

void LoadLanguageFile(Program& p, const std::string& name) {
  std::string opened = name;
  int attempts = 0;
  // A missing file is the handler's: it names the failure and has the language
  // in use opened instead. At start-up every failure ends the program.
  const std::optional<std::string> content =
      WithRecovery(p, Step::OpeningLanguageFile, kLanguageFileLocation, opened, [&]() -> std::optional<std::string> {
        ++attempts;
        try {
          return ConcerningFile(opened, [&] { return p.os.files.readFile(opened); });
        } catch (const RunTimeError& e) {
          // When the language in use cannot be opened either, or no handling
          // may start now, the table is kept: it still holds that language.
          if (e.number == kFileNotFound && p.handler.errorHandler && (attempts > 1 || p.handler.handlingError))
            return std::nullopt;
          throw;
        }
      });
  if (!content || opened != name) return;
  ConcerningFile(name, [&] { ReadLanguageItems(*content, p.messages); });
  p.setup.languageFile = name;
}

}  // namespace qm
