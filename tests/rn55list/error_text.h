#pragma once
// The text of the error a call must raise.
#include <gtest/gtest.h>

#include <string>

namespace rn55::test {

// What the error of type Error thrown by `call` says; a test failure and ""
// when the call raises none.
template <class Error, class Call>
std::string ErrorText(Call&& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error raised";
  return "";
}

}  // namespace rn55::test
