#pragma once
// The failures that stop rn55list. Each carries the whole text the user sees;
// the list is only written once nothing can fail any more, so none of them
// leaves half a list behind.
#include <stdexcept>

namespace rn55 {

// RN55.DAT, the printer or standard output failed: exit status 1.
class ListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One item of a line of RN55.DAT is wrong; the reader of the file turns it
// into a ListError naming the file, the line and the item.
class ItemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line is wrong: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rn55
