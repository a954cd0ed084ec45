#pragma once
// The commands of the command line, in the order the usage and the help list them.

#include <span>

#include "commandline/command.h"

namespace bsk {

std::span<const Command> commandTable();

}  // namespace bsk
