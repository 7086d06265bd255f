#pragma once
// Whether a program may make or replace a file at a host path, asked before a
// library that opens the path itself (and prompts or ends the program when it
// cannot) is given it.
#include <optional>
#include <string>

namespace qm::host {

// Why a regular file cannot be written at `path` ("no such directory",
// "permission denied", "is a directory"); nullopt when it can.
std::optional<std::string> WhyNotWritable(const std::string& path);

}  // namespace qm::host
