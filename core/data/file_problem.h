#pragma once
// The reasons a file could not be used, in the words of the command line's messages: what a
// user knows ("Permission denied", "is a directory") where the FILE ERROR screen's status
// text would mislead, and that text where it fits.

#include <string>

#include "core/data/data_file.h"

namespace bsk {

// The reason for a system error on a file: "Permission denied" (or "Operation not
// permitted"), "is a directory", otherwise the FILE ERROR screen's text for its status.
std::string fileProblem(int error);

// The reason the data file could not be opened (file.status() is not 0 after open()): a
// dangling symbolic link of the name, a directory that cannot be listed, a lock held by
// another copy, and the rest as fileProblem() gives them.
std::string dataFileOpenProblem(const DataFile& file);

// The data file's name for messages: the name found, or the name looked for.
std::string dataFileName(const DataFile& file);

}  // namespace bsk
