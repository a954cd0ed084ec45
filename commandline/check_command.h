#pragma once
// check: the data file checked (read, never written).

#include "commandline/command.h"

namespace bsk {

// check takes no options.
struct CheckOptions {};

void setUpCheck(CLI::App& command, CheckOptions& options);

// The findings and the summary on standard output: 0 clean, 1 with findings; a check that
// could not be made (the directory cannot be entered, the file cannot be opened or read,
// standard output cannot be written) throws JobFailure with exit status 2.
int runCheck(const CheckOptions& options, const Context& context);

}  // namespace bsk
