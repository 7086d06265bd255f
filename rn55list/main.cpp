// rn55list: the list of RN55 resistors in the stock file RN55.DAT, the values
// in stock marked, on standard output or (with the word PRINTER) the printer.
#include <exception>
#include <string>

#include "list_error.h"
#include "print_list.h"
#include "stock_file.h"
#include "stock_list.h"
#include "system_io.h"

namespace {

constexpr const char* kPrinterWord = "PRINTER";
constexpr const char* kUsage =
    "usage: rn55list [PRINTER]\n"
    "       rn55list -h | --help | --version\n"
    "Lists the RN55 resistors of RN55.DAT (current directory) on standard output.\n"
    "PRINTER sends the list to the printer instead: the device or file named by\n"
    "RN55_PRINTER=/path, the command named by RN55_PRINTER='|command args', else lp.";

enum class Request { List, Help, Version };

// The defaults are the order for a command line without arguments: list to standard output.
struct Order {
  Request request = Request::List;
  rn55::Destination destination = rn55::Destination::StandardOutput;
};

Order ReadCommandLine(int argc, char** argv) {
  Order order;
  if (argc == 1) return order;
  const std::string word = argv[1];
  if (argc == 2 && word == kPrinterWord) {
    order.destination = rn55::Destination::Printer;
  } else if (argc == 2 && (word == "--help" || word == "-h")) {
    order.request = Request::Help;
  } else if (argc == 2 && word == "--version") {
    order.request = Request::Version;
  } else {
    throw rn55::UsageError(argc > 2 ? "more than one argument" : "unknown argument \"" + word + "\"");
  }
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Order order = ReadCommandLine(argc, argv);
    if (order.request == Request::Help) {
      rn55::WriteStandardOutput(std::string(kUsage) + "\n");
      return 0;
    }
    if (order.request == Request::Version) {
      rn55::WriteStandardOutput("rn55list " RN55LIST_VERSION "\n");
      return 0;
    }
    const auto entries = rn55::getfile();
    const rn55::StockList list = rn55::makelist(entries);
    rn55::printlist(list, order.destination);
    return 0;
  } catch (const rn55::UsageError& e) {
    rn55::WriteErrorMessage(std::string(e.what()) + "\n" + kUsage);
    return 2;
  } catch (const std::exception& e) {
    rn55::WriteErrorMessage(e.what());
    return 1;
  }
}
