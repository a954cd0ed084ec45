/*
 * Turns a failed open into a short reason for a message, with the system's own wording for
 * permission errors and the status table's text for most others.
 */
#include "core/data/file_problem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace bsk {

std::string fileProblem(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return std::strerror(error);
        case EISDIR:
            return "is a directory";
        default:
            return std::string(fileErrorMessage(statusForErrno(error)));
    }
}

std::string dataFileOpenProblem(const DataFile& file) {
    const int error = file.openError();
    if (error == 0) return std::string(fileErrorMessage(file.status()));
    if (file.foundName().empty()) {
        // Nothing of the name was found: the directory itself may be what cannot be read.
        if (error == EACCES || error == EPERM) {
            return fileProblem(error) + " (the directory cannot be listed)";
        }
        return fileProblem(error);
    }
    // lstat() looks at the link itself, where stat() would follow it and fail with ENOENT again. A
    // name that was found but gives ENOENT can be a link whose target is gone.
    struct stat link {};
    if (error == ENOENT && ::lstat((file.directory() / file.foundName()).c_str(), &link) == 0 &&
        S_ISLNK(link.st_mode)) {
        return "a symbolic link to a missing file";
    }
    return fileProblem(error);
}

std::string dataFileName(const DataFile& file) {
    // path() is empty unless the file is open, so the other names serve after a failure.
    if (file.isOpen()) return file.path().filename().string();
    return file.foundName().empty() ? file.lookedForName() : file.foundName();
}

}  // namespace bsk
