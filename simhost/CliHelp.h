// What `simhost --help` and `simhost COMMAND --help` print: every command,
// every option and its default, in one place, so the help and the parser
// (main.cpp) are read side by side.
#pragma once

#include <cstdio>
#include <string>

namespace simhost {

// The commands simhost knows.
bool IsCommand(const std::string& word);
// The whole help (every command), or one command's; false, printing nothing,
// for a command simhost does not know.
void PrintHelp(std::FILE* out);
bool PrintCommandHelp(std::FILE* out, const std::string& command);
// The short usage lines, for a command line simhost cannot read.
void PrintUsage(std::FILE* out);

}  // namespace simhost
