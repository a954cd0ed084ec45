/*
 * Runs the outside tools that make disk operations fail for the program under test, and reads the
 * outcome from its screen and data file. The injector supplies the words that start the program
 * under fiu-run, then reaches that process through the same control path, so the launch must come
 * before the fault. The mount classes make their change on construction and undo it on
 * destruction, and report a refusal by a flag and a reason. The screen helpers poll a session for
 * text at fixed places, while the data file helpers decode bytes already in memory.
 */
#include "fault_tools.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace bsk::e2e {

std::string withoutLeakCheck() {
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    // The added option goes last because a later setting overrides an earlier one. A caller's
    // "abort_on_error=1" becomes "abort_on_error=1:detect_leaks=0"; an unset or empty variable
    // adds no colon.
    return "ASAN_OPTIONS=" +
           (asanOptions != nullptr && *asanOptions != '\0' ? std::string(asanOptions) + ":"
                                                           : std::string()) +
           "detect_leaks=0";
}

void requireFaultTools() {
    // Both print their usage; fiu-ctrl exits 1 doing so, so only starting counts.
    for (const char* tool : {"fiu-run", "fiu-ctrl"}) {
        try {
            runCommand({tool, "-h"});
        } catch (const std::runtime_error&) {
            throw std::runtime_error(std::string(tool) +
                                     " is not installed; the fault tests need it (package "
                                     "fiu-utils, with libfiu0 for its preload libraries)");
        }
    }
}

// The control path is built from dir_, so dir_ must stay declared before controlBase_ in the
// class.
FaultInjector::FaultInjector() : controlBase_((dir_ / "fiu-ctrl").string()) {
    requireFaultTools();
}

std::vector<std::string> FaultInjector::launcher() const {
    return {"fiu-run", "-x", "-f", controlBase_};
}

void FaultInjector::fail(int pid, std::string_view failpoint, int error) const {
    // For pwrite and ENOSPC, which is 28 on Linux, this gives "enable
    // name=posix/io/rw/pwrite,failinfo=28".
    const std::string command =
        "enable name=" + std::string(failpoint) + ",failinfo=" + std::to_string(error);
    const CommandResult result =
        runCommand({"fiu-ctrl", "-f", controlBase_, "-c", command, std::to_string(pid)});
    if (result.status != 0) {
        throw std::runtime_error("fiu-ctrl could not reach the program: " + result.output);
    }
}

std::vector<std::string> fileSizeLimit(std::uintmax_t bytes) {
    const std::string limit = std::to_string(bytes);
    // Sets the soft and hard limits alike, for example "--fsize=628:628". The closing "--" ends
    // prlimit's own options, so the words that follow are the program to start.
    return {"prlimit", "--fsize=" + limit + ":" + limit, "--"};
}

SmallTmpfs::SmallTmpfs(std::filesystem::path directory, std::uintmax_t bytes)
    : directory_(std::move(directory)) {
    // The mount point must exist before the mount. The member is used because the parameter has
    // been moved from.
    std::filesystem::create_directories(directory_);
    const CommandResult result =
        runCommand({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(bytes), "tmpfs",
                    directory_.string()});
    mounted_ = result.status == 0;
    if (!mounted_) why_ = "cannot mount a tmpfs here: " + result.output;
}

bool SmallTmpfs::resize(std::uintmax_t bytes) {
    // A remount keeps the files on the tmpfs, so a partly written data file is still there
    // afterwards.
    return runCommand({"mount", "-o", "remount,size=" + std::to_string(bytes), directory_.string()})
               .status == 0;
}

SmallTmpfs::~SmallTmpfs() {
    // The lazy unmount detaches the directory even while a process still has something open in it.
    if (mounted_) runCommand({"umount", "-l", directory_.string()});
}

ReadOnlyPlace::ReadOnlyPlace(std::filesystem::path directory) : directory_(std::move(directory)) {
    const std::string where = directory_.string();
    const CommandResult bind = runCommand({"mount", "--bind", where, where});
    if (bind.status == 0) {
        // A plain bind mount starts out writable; the remount is what makes it read-only.
        const CommandResult readOnly = runCommand({"mount", "-o", "remount,bind,ro", where});
        if (readOnly.status == 0) {
            bound_ = true;
            return;
        }
        // Takes the writable bind mount away again before the attribute is tried on the directory
        // itself.
        runCommand({"umount", where});
        why_ = "read-only remount failed: " + readOnly.output;
    } else {
        why_ = "bind mount failed: " + bind.output;
    }
    // From here why_ already holds the mount's reason, even if the attribute then works, so
    // success must be read from done().
    std::vector<std::filesystem::path> targets;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
        targets.push_back(entry.path());
    }
    targets.push_back(directory_);
    for (const std::filesystem::path& target : targets) {
        const CommandResult attribute = runCommand({"chattr", "+i", target.string()});
        if (attribute.status != 0) {
            why_ += "; chattr +i failed: " + attribute.output;
            break;
        }
        immutable_.push_back(target);
    }
    // All or nothing: after a failure the attributes already set are removed and the list is
    // emptied, so done() is false. The list of targets has at least the directory, so full success
    // never leaves it empty.
    if (immutable_.size() != targets.size()) {
        for (const std::filesystem::path& target : immutable_) {
            runCommand({"chattr", "-i", target.string()});
        }
        immutable_.clear();
    }
}

ReadOnlyPlace::~ReadOnlyPlace() {
    if (bound_) runCommand({"umount", "-l", directory_.string()});
    for (const std::filesystem::path& target : immutable_) {
        runCommand({"chattr", "-i", target.string()});
    }
}

std::optional<std::int16_t> nextRecordOf(const std::string& bytes) {
    if (bytes.size() < static_cast<std::size_t>(kRecordSize)) return std::nullopt;
    // The number is stored low byte first: 0x2C then 0x01 gives 300. The unsigned casts keep a
    // byte of 0x80 or more from spreading its sign into the result.
    const auto low = static_cast<std::uint8_t>(bytes[148]);
    const auto high = static_cast<std::uint8_t>(bytes[149]);
    return static_cast<std::int16_t>(low | (high << 8));
}

std::vector<std::string> lastNames(const std::string& bytes, std::int16_t endRecord) {
    std::vector<std::string> names;
    for (std::int32_t record = 2; record < endRecord; ++record) {
        const std::size_t offset = static_cast<std::size_t>(record - 1) * kRecordSize;
        // Stops at a record that is not whole. In a file of 628 bytes, record 4 starts at 528 and
        // would need 704, so only records 2 and 3 are listed.
        if (offset + kRecordSize > bytes.size()) break;
        RecordBuffer buffer{};
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] = static_cast<std::uint8_t>(bytes[offset + i]);
        }
        std::string name(recordText(buffer, TextField::LastName));
        // For an all-blank name the search returns npos, and adding 1 wraps to 0, so the whole
        // text is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(std::move(name));
    }
    return names;
}

std::string rowOf(const std::vector<std::string>& rows, int row) {
    return row >= 1 && static_cast<std::size_t>(row) <= rows.size()
               ? rows[static_cast<std::size_t>(row - 1)]
               : std::string();
}

std::string recordCountLine(int count) {
    return "Number of records currently on file is ====> " + idText(count);
}

std::string idText(int id) {
    std::string text = std::to_string(id);
    // An ID of 4 becomes four blanks and "4"; five or more digits stay as they are.
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}

bool mainMenuShows(const TmuxSession& session, int count) {
    // The padded count has a fixed width, so a screen showing 22 cannot pass for one showing 2.
    const std::string line = recordCountLine(count);
    return session.waitFor([&line](const std::vector<std::string>& rows) {
        return textFrom(rowOf(rows, 2), 34, 11) == "MENU Screen" &&
               textFrom(rowOf(rows, 14), 1, line.size()) == line;
    });
}

namespace {

// Waits for condition, giving up at once when the program has ended (its last screen stays
// on the pane, so the condition is looked at once more then).
bool waitWhileRunning(const TmuxSession& session,
                      const std::function<bool(const std::vector<std::string>&)>& condition) {
    // The result is ignored because the wait also succeeds when the program ends; the check after
    // it decides.
    session.waitFor([&](const std::vector<std::string>& rows) {
        return condition(rows) || session.waitForExit(0ms).has_value();
    });
    return condition(session.lines());
}

}  // namespace

bool typeNewPlayer(TmuxSession& session, std::string_view lastName, int id) {
    const std::string idShown = idText(id);
    // Row 23 must be empty, since "ADD complete." from the player before would stand there on a
    // form not yet renewed.
    const bool freshForm = waitWhileRunning(session, [&](const std::vector<std::string>& rows) {
        return textFrom(rowOf(rows, 2), 33, 10) == "ADD Screen" &&
               textFrom(rowOf(rows, 3), 74, 5) == idShown && rowOf(rows, 23).empty();
    });
    if (!freshForm) return false;
    session.typeText(lastName);
    return waitWhileRunning(session, [&](const std::vector<std::string>& rows) {
        return textFrom(rowOf(rows, 3), 11, lastName.size()) == lastName;
    });
}

bool addConfirmed(const TmuxSession& session) {
    return waitWhileRunning(session, [](const std::vector<std::string>& rows) {
        return textFrom(rowOf(rows, 23), 1, 13) == "ADD complete.";
    });
}

bool addPlayer(TmuxSession& session, std::string_view lastName, int id) {
    if (!typeNewPlayer(session, lastName, id)) return false;
    session.sendKeys({"Enter"});
    return addConfirmed(session);
}

FileErrorSeen waitForFileError(const TmuxSession& session, std::string_view message,
                               std::string_view step) {
    FileErrorSeen seen;
    seen.status = session.waitForExit();
    if (!seen.status) return seen;
    const std::string exitLine = "EXIT:" + std::to_string(*seen.status);
    // The exit line follows the program's last output, so once it is visible the checks below can
    // look at the finished screen without waiting.
    session.waitForText(exitLine);
    seen.message = session.waitForText(message, 0ms) && session.waitForText("FILE ERROR", 0ms);
    seen.step = session.waitForText("IN: " + std::string(step), 0ms);
    return seen;
}

}  // namespace bsk::e2e
