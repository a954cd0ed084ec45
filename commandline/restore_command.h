#pragma once
// restore: the backup pair (BSKTBALL.BAK and BSKTBALL.DB.BAK) put back as the data file and
// its game log, all or nothing, keeping what it replaced as the new pair.

#include "commandline/command.h"

namespace bsk {

// restore takes no options.
struct RestoreOptions {};

void setUpRestore(CLI::App& command, RestoreOptions& options);

// What is put back, on standard output before the change; exit 0 done, 1 with both files
// unchanged (no backup, a pair that does not match, a live game, a file that cannot be
// written).
int runRestore(const RestoreOptions& options, const Context& context);

}  // namespace bsk
