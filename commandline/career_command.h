#pragma once
// career --data PATH...: each player's totals and per-game figures over several season files.

#include <string>
#include <vector>

#include "commandline/command.h"

namespace bsk {

struct CareerOptions {
    std::vector<std::string> data;  // the season files, in order
    std::string format = "text";    // text, csv or json
};

void setUpCareer(CLI::App& command, CareerOptions& options);

// Every file is opened and locked before anything is written; a file that fails is named and
// nothing is written (exit 1).
int runCareer(const CareerOptions& options, const Context& context);

}  // namespace bsk
