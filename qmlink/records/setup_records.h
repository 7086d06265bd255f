#pragma once
// The two setup records: SETUP.PGM in memory (ProgramSetup) and the printer
// setup file in memory (PrinterSetup). Items are listed in file order.
#include <array>
#include <string>

namespace qm {

// Flags are numbers: -1 true, 0 false; any value whose nearest whole number
// is not 0 counts as true.
inline bool isTrue(int flag) { return flag != 0; }

struct QuantityType {
  std::string name;  // shown in a 22-column field
  std::string unit;  // shown in a 5-column field
};

// The names and units of the measured quantities, for type codes 0 to 15.
using QuantityTypes = std::array<QuantityType, 16>;

struct ProgramSetup {
  std::string setupHeader;          // 1
  int screenWidth = 80;             // 2
  int screenRows = 25;              // 3
  int colourDisplay = -1;           // 4 flag
  int normalColour = 7;             // 5  0-15
  int highlightColour = 15;         // 6  0-15
  int accentColour = 14;            // 7  0-15
  int reverseColour = 7;            // 8  0-7
  int backgroundColour = 1;         // 9  0-7
  int blinkAttribute = 0;           // 10 16 or 0
  std::string lastComPort = "2";    // 11 one digit
  std::string comPort = "COM1:";    // 12
  std::string baudRate = "9600";    // 13
  int invertReceivedBytes = 0;      // 14 flag
  std::string lastPrinterPort = "2";  // 15 one digit
  std::string printerPort = "LPT1:";  // 16
  std::string languageFile = "QM7ENG.TXT";  // 17
  int dataNameLength = 8;           // 18
  std::string savedDataPath = "DATA\\";  // 19
  std::string lastDriveLetter = "D";  // 20
  int dataPathLength = 40;          // 21
  std::string dataFileExtension = ".DAT";    // 22
  std::string exportFileExtension = ".EXP";  // 23
  std::string defaultIdText1;       // 24
  std::string defaultIdText2;       // 25
  std::string defaultIdText3;       // 26
  int idText1Length = 40;           // 27
  int idText2Length = 40;           // 28
  int idText3Length = 40;           // 29
  std::array<int, 4> beepTone{880, 100, 660, 100};  // 30-33: freq 1, ms 1, freq 2, ms 2
  QuantityTypes types{};            // 34-65: name, unit for type codes 0-15
};

constexpr int kProgramSetupItems = 66;
constexpr int kPrinterSetupItems = 17;

struct PrinterSetup {
  std::string printerTitle;     // 1
  float printerLineWidth = 80;  // 2 single precision
  int printerLeftMargin = 0;    // 3
  int printerPageLines = 66;    // 4
  int chartPointChar = 42;      // 5
  int chartBarChar = 35;        // 6
  std::string printerStartCode;  // 7  code strings: "027,069" = bytes 27 69
  std::string printerEndCode;    // 8
  std::string markStartCode2;    // 9
  std::string markEndCode2;      // 10
  std::string condensedOnCode;   // 11
  std::string condensedOffCode;  // 12
  std::string pitch12Code;       // 13
  std::string printerEndCode2;   // 14
  std::string markStartCode;     // 15
  std::string markEndCode;       // 16
};

// Screen rows and columns derived once from the setup at start-up.
struct Layout {
  int bottomRow = 25;
  int lastColumn = 79;
  int centreColumn = 40;
  int topRow = 5;
  int promptRow = 10;
  int middleRow = 12;
  int lowerRow = 20;
};

}  // namespace qm
