#pragma once
// The usage and the help of the command line, made from the command table and the options
// the commands set up.

#include <string>

namespace CLI {
class App;
}

namespace bsk {

// The synopsis, one line per command of the table, and how the full-screen program starts.
std::string usageText();

// The synopsis, then every command and option with one line each (or those of command, when
// it is not null).
std::string helpText(const CLI::App& app, const CLI::App* command);

}  // namespace bsk
