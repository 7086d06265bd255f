#pragma once
// The operator's side of the data files: the name prompt, loading, saving
// and exporting the data set, and the list of data files to pick one from.
// File names are the data directory, the base name and an extension, in
// upper case; a directory typed with a name stays the data directory.
#include <string>

#include "data/file_names.h"
#include "program.h"
#include "ui/list_highlight.h"

namespace qm {

// A typed file name taken apart against the data directory in use: the data
// directory from now on (a directory typed with the name becomes it) and the
// base name in upper case, empty when nothing is left.
SplitName TypedFileName(const Program& p, const std::string& typed);

// Asks for a data set's name at the prompt row and returns it in upper case.
// The quit word (message 125) goes back to the menu the operator came from.
std::string AskDataSetName(Program& p);

// Reads the data file of a typed name into the data set and decodes its
// block. A file that cannot be read, is damaged or whose block is
// refused leaves the data set as it was, name included; after a load the
// name is the file's base name and there is no offset. A name with an empty
// base name is a bad file name (64), as it is for a save; a file too large
// for a data file is a bad data file (80).
void LoadDataSet(Program& p, const std::string& typedName);

// The answer under a file list: a typed name, or a listed file picked with
// the moving keys. Both empty: the empty answer.
struct ListAnswer {
  std::string typed;   // in upper case, taken apart as a typed name is
  std::string picked;  // the picked file: the list's directory and the name as listed
  bool empty() const { return typed.empty() && picked.empty(); }
};

// Loads the file chosen from the list: a typed name as above, a picked file
// by exactly the name it is listed under (one the name field could not take,
// longer than 8 characters or with more dots, too), the data directory as it
// is; the data set's name is then the listed name without its extension.
void LoadDataSet(Program& p, const ListAnswer& chosen);

// Writes the data set to a new data file and enters the data output menu.
// A name that is taken (also by a file made meanwhile) is never written
// over: the operator is asked for another from the list, and an empty
// answer abandons the save for the main menu.
[[noreturn]] void SaveDataSet(Program& p, const std::string& typedName);

// Writes the export file of the data set in memory (just loaded), replacing
// an older one only once the new one is complete.
void ExportDataSet(Program& p);

// Which files a list shows, and so its prompt and what an empty answer does.
enum class FileList {
  DataFiles,          // of the data directory; an empty answer abandons the operation for the main menu
  PrinterSetupFiles,  // of the working directory; an empty answer is returned
};

// Clears the screen, lists the files of `list` with the free bytes, and asks
// for a name from the list, which the moving keys can also pick (the files,
// not the directories; ListHighlight), the list scrolling so that every one
// can be. Error 53 when nothing matches.
ListAnswer ListDataFiles(Program& p, FileList list);

// The prompt under a file list; returns the typed answer in upper case.
std::string AskFromList(Program& p, FileList list);
// The same, with the names of `view` on screen to pick from.
ListAnswer AskFromList(Program& p, FileList list, ListView& view);

// Where a file went, for the notice above the next menu: its name with the
// drive ("C:\DATA\RUN1.DAT") and, when the computer names it otherwise, that
// name too ("C:\DATA\RUN1.DAT = /home/x/qm/DATA/RUN1.DAT").
std::string WhereFileWent(Program& p, const std::string& fileName);

}  // namespace qm
