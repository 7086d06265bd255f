#include "screens/data_files.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "config/textforms.h"
#include "control.h"
#include "data/data_file.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/file_names.h"
#include "link/config_block.h"
#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/host_errors.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

// The place the error reports name for the check whether a save's name is taken.
constexpr int kSaveCheck = 601;

// Columns of one entry of the file list (a longer name takes more), and of
// the directory mark or blanks that end it.
constexpr int kListingColumns = 18;
constexpr int kEntryMarkColumns = 6;

// A typed name's file: the data directory, the base name and an extension.
struct NamedFile {
  std::string baseName;
  std::string fileName;  // in upper case
};

// The file of the typed name with `extension`; a directory typed with the
// name becomes the data directory. A name with nothing left once the
// directory and the extension are cut off (".", "..\X", "DATA\") would be
// the hidden file ".DAT" that no list shows: a bad file name (64), and
// nothing changes.
NamedFile NameFile(Program& p, const std::string& typed, const std::string& extension) {
  const SplitName split = TypedFileName(p, typed);
  if (split.baseName.empty()) throw RunTimeError(kBadFileName);
  p.dataPath = split.dataPath;
  return {split.baseName, UpperCase(p.dataPath + split.baseName + extension)};
}

// One entry of the file list: the name in 8 columns, the extension after its
// dot in 3 (or 4 blanks without one), then the directory mark or blanks.
std::string ListingEntry(const DirEntry& entry) {
  const std::string& name = entry.shown.empty() ? entry.name : entry.shown;
  const size_t dot = name.rfind('.');
  std::string text = name.substr(0, dot);
  text.resize(std::max<size_t>(text.size(), 8), ' ');
  if (dot == std::string::npos) {
    text += "    ";
  } else {
    std::string extension = name.substr(dot + 1);
    extension.resize(std::max<size_t>(extension.size(), 3), ' ');
    text += "." + extension;
  }
  return text + (entry.isDirectory ? "<DIR> " : "      ");
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// The content of a data file. One far larger than any data set's file holds
// no data set, whatever its lines: a bad data file (80).
std::string ReadDataFile(Program& p, const std::string& fileName) {
  try {
    return p.os.files.readFile(fileName);
  } catch (const FileTooLarge& tooLarge) {
    // Named by the file system: "DATA\BIG.DAT = DATA/BIG.DAT: too large ...".
    RunTimeError bad = tooLarge;
    bad.number = kBadDataFile;
    throw bad;
  }
}

}  // namespace

SplitName TypedFileName(const Program& p, const std::string& typed) {
  SplitName split = SplitFileName(typed, p.dataPath, p.setup.savedDataPath);
  split.baseName = UpperCase(split.baseName);
  return split;
}

std::string AskDataSetName(Program& p) {
  SetCursor(p, p.layout.bottomRow - 3, 1, 1);
  PrintLine(p, p.message(124));
  SetCursor(p, p.layout.promptRow, 1, 1);
  Print(p, p.message(149) + "   ");
  // A name must be typed: an empty entry is refused.
  const std::string name = UpperCase(AskField(p, FieldKind::Text, p.setup.dataNameLength));
  if (name == p.message(125)) {
    ClearScreen(p);
    const int menu = p.menu.currentMenu == kDataOutputMenu || p.menu.currentMenu == kSetupMenu ? p.menu.currentMenu : kMainMenu;
    throw MenuTransfer{menu};
  }
  return name;
}

namespace {

// Reads the data file `fileName` into the data set, which is then named
// `baseName` (LoadDataSet).
void LoadFile(Program& p, const std::string& fileName, const std::string& baseName) {
  const std::string content = ReadDataFile(p, fileName);
  ClearScreen(p);
  SetCursor(p, p.layout.promptRow, 1, 1);
  PrintLine(p, p.message(129) + "    " + fileName);

  // The whole file is read into a copy first, so a damaged file changes nothing.
  DataSet loaded = p.data;
  ParseDataFile(content, loaded, fileName);
  loaded.offsetCounts = 0;
  loaded.offsetValue = 0;
  loaded.unsavedReadTime.clear();  // a loaded data set is on disk
  ClearAnalysisMarks(loaded);

  // The block is checked and decoded in place, where it sizes the readings
  // anew; a refused block (or one that cannot be decoded) puts the previous
  // data set back before the refusal or the error goes on.
  std::vector<std::int16_t> readings = std::move(loaded.readings);
  DataSet previous = std::exchange(p.data, std::move(loaded));
  try {
    CheckConfigBlock(p);
    p.data.readings = std::move(readings);
    PrintLine(p, p.message(130));
    DecodeConfigBlock(p);
  } catch (...) {
    p.data = std::move(previous);
    throw;
  }
  p.data.dataSetName = baseName;
}

}  // namespace

void LoadDataSet(Program& p, const std::string& typedName) {
  const NamedFile named = NameFile(p, typedName, p.setup.dataFileExtension);
  ConcerningFile(named.fileName, [&] { LoadFile(p, named.fileName, named.baseName); });
}

void LoadDataSet(Program& p, const ListAnswer& chosen) {
  if (chosen.picked.empty()) return LoadDataSet(p, chosen.typed);
  std::string baseName = chosen.picked.substr(chosen.picked.find_last_of("\\:") + 1);
  baseName.erase(std::min(baseName.rfind('.'), baseName.size()));
  if (baseName.empty()) throw RunTimeError(kBadFileName);  // as a typed ".DAT" is
  ConcerningFile(chosen.picked, [&] { LoadFile(p, chosen.picked, baseName); });
}

void SaveDataSet(Program& p, const std::string& typedName) {
  std::string typed = typedName;
  for (;;) {
    const NamedFile named = NameFile(p, typed, p.setup.dataFileExtension);
    const std::string& fileName = named.fileName;
    // A name that is free shows as "file not found", which the error handler
    // turns into going on with the save; other failures of the check have
    // their own rules.
    const bool taken = WithRecovery(p, Step::SaveCheck, kSaveCheck, [&] {
      return ConcerningFile(fileName, [&] {
        if (!p.os.files.exists(fileName)) throw RunTimeError(kFileNotFound);
        return true;
      });
    });
    if (!taken) {
      ClearScreen(p);
      SetCursor(p, p.layout.promptRow, 1, 1);
      Print(p, p.message(127) + "    " + fileName);
      if (ConcerningFile(fileName, [&] { return p.os.files.createFile(fileName, FormatDataFile(p.data)); })) {
        p.data.dataSetName = named.baseName;
        p.data.unsavedReadTime.clear();
        p.menu.notice = WhereFileWent(p, fileName);
        ClearScreen(p);
        throw MenuTransfer{kDataOutputMenu};
      }
      // Another program made the file since the check: the name is taken.
    }
    ClearScreen(p);
    ClearPromptLines(p, p.layout.promptRow);
    Print(p, p.message(126));
    Beep(p);
    typed = AskFromList(p, FileList::DataFiles);
  }
}

void ExportDataSet(Program& p) {
  ClearScreen(p);
  const std::string fileName = UpperCase(p.dataPath + p.data.dataSetName + p.setup.exportFileExtension);
  SetCursor(p, p.layout.promptRow, 1, 1);
  Print(p, p.message(127) + "    " + fileName);
  ConcerningFile(fileName, [&] { p.os.files.writeFile(fileName, FormatExportFile(p.data)); });
  p.menu.notice = WhereFileWent(p, fileName);
}

std::string WhereFileWent(Program& p, const std::string& fileName) {
  // Names without a drive are on the working directory's drive, C.
  std::string known = fileName;
  if (!DriveLetterOf(fileName)) known = (fileName.starts_with('\\') ? "C:" : "C:\\") + fileName;
  else if (known.size() == 2 || known[2] != '\\') known.insert(2, "\\");
  const std::string host = p.os.files.hostPath(fileName);
  if (host.empty() || host == known) return known;
  // A long host path gives way in its middle: the file's name stays in sight.
  return WhereDetail(known, host, "", static_cast<std::size_t>(std::max(0, p.layout.lastColumn)));
}

ListAnswer ListDataFiles(Program& p, FileList list) {
  ClearScreen(p);
  const std::string pattern = list == FileList::PrinterSetupFiles
                                  ? std::string("*.PRN")
                                  : UpperCase(p.dataPath + "*" + p.setup.dataFileExtension);
  const std::vector<DirEntry> entries = ConcerningFile(pattern, [&] {
    std::vector<DirEntry> found = p.os.files.listEntries(pattern);
    if (found.empty()) throw RunTimeError(kFileNotFound);
    return found;
  });
  const std::string directory = pattern.substr(0, pattern.find_last_of("\\:") + 1);

  ScreenBuffer& screen = p.screen;
  if (screen.cursorCol() != 1) screen.newLine();
  // The listing's lines are kept for the list's scrolling, and the files'
  // places by the line they stand on.
  ListView view;
  view.foreground = screen.foreground();
  view.background = screen.background();
  view.lines.emplace_back();
  for (const DirEntry& entry : entries) {
    std::string text = ListingEntry(entry);
    // An entry starts a new line where the line's rest cannot take it; one
    // wider than the screen is cut at its edge.
    if (screen.cursorCol() != 1 && screen.cols() - screen.cursorCol() + 1 < std::max(kListingColumns, Length(text))) {
      screen.newLine();
      view.lines.emplace_back();
    }
    text.resize(std::min(text.size(), static_cast<size_t>(screen.cols())));
    // The highlight covers the name as listed; a pick opens the file by its listed name.
    const int line = static_cast<int>(view.lines.size()) - 1;
    const int nameColumns = std::min(Length(text), Length(ListingEntry(entry)) - kEntryMarkColumns);
    if (!entry.isDirectory) view.choices.push_back({line, screen.cursorCol(), nameColumns, directory + entry.name});
    Print(p, text);
    view.lines.back() += text;
  }
  screen.newLine();
  PrintNumber(p, static_cast<double>(ConcerningFile(pattern, [&] { return p.os.files.bytesFree(pattern); })));
  PrintLine(p, "Bytes free");
  // The cursor stands two lines below the listing's last one, which may have
  // scrolled its first lines off the top. The rows that show lines end above
  // the prompt's rows.
  const int lastLineRow = screen.cursorRow() - 2;
  const int lastLine = static_cast<int>(view.lines.size()) - 1;
  view.firstRow = std::max(1, lastLineRow - lastLine);
  view.rows = std::max(0, std::min(lastLineRow, p.layout.bottomRow - 2) - view.firstRow + 1);
  view.top = lastLine - (lastLineRow - view.firstRow);
  return AskFromList(p, list, view);
}

std::string AskFromList(Program& p, FileList list) {
  ListView none;
  return AskFromList(p, list, none).typed;
}

ListAnswer AskFromList(Program& p, FileList list, ListView& view) {
  const int row = p.layout.bottomRow;
  const int nameLength = p.setup.dataNameLength;
  if (list == FileList::PrinterSetupFiles) {
    SetCursor(p, row, 1, 1);
    Print(p, p.message(229));
  } else if (Length(p.message(131)) + Length(p.message(5)) + nameLength > 76) {
    // Too long for one row with the field: the prompt takes the row above too,
    // and the next clearing of the bottom row blanks both.
    SetCursor(p, row - 1, 1, 1);
    Print(p, p.message(5));
    SetCursor(p, row, 1, 1);
    Print(p, p.message(131));
    p.console.promptExtraLines = 1;
  } else {
    SetCursor(p, row, 1, 1);
    Print(p, p.message(5) + p.message(131));
  }
  SetCursor(p, row, std::max(2, 78 - nameLength), 1);
  CloseAllChannels(p);
  const std::string answer = AskField(p, FieldKind::Text, nameLength, FieldOptions::Keep().picking(view));
  if (view.picked) return {.typed = {}, .picked = answer};
  if (answer.empty() && list == FileList::DataFiles) {
    ClearScreen(p);
    throw MenuTransfer{kMainMenu};
  }
  return {.typed = UpperCase(answer), .picked = {}};
}

}  // namespace qm
