#pragma once
// The two ways to a printer: a device (or an existing file) written to, and a
// print command fed on its standard input. A printer that takes nothing for
// `patienceMs`, or a command that runs on for `patienceMs` after it has got
// the whole list, is reported as not responding; such a command is stopped.
#include <string>
#include <string_view>
#include <vector>

namespace rn55 {

void SendToDevice(const std::string& path, std::string_view text, int patienceMs);

// The command is started directly, never through a shell: the words are its
// name and arguments.
void SendToCommand(const std::vector<std::string>& words, std::string_view text, int patienceMs);

}  // namespace rn55
