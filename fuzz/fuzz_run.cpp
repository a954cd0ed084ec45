/*
 * Runs the whole program, or the data-file check alone, inside a scratch directory and aborts the
 * process at the first broken rule. A target enters an empty run directory, writes its input there
 * as the data file, runs or checks it, and ends with endRun, which goes back to the starting
 * directory. Failures funnel through check into fail, so a broken rule in the display, the file
 * contents or the printed text ends in the same abort. The process-wide Sandbox holds the paths
 * these steps share, and the current directory changes with them.
 */
#include "fuzz/fuzz_run.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "base/clock.h"
#include "base/utf8.h"
#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/shell/application.h"
#include "support/data_file_builder.h"

namespace bsk::fuzz {

namespace fs = std::filesystem;

void fail(std::string_view what) {
    Sandbox::instance().leaveRunDirectory();  // libFuzzer writes the crash input from there
    // The precision argument is needed because a string_view need not end with a zero byte.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void check(bool condition, std::string_view what) {
    if (!condition) fail(what);
}

// The state is checked before the key is handed over, so a failure belongs to the keys already
// read. The count goes up first too: a read that throws because the queue is empty is still
// counted.
std::uint8_t CheckedDisplay::readKeyCode() {
    checkState();
    ++keysRead_;
    return MemoryDisplay::readKeyCode();
}

// Checked before the position is stored, so a bad request fails where it is made and not at the
// next key. Positions count from 0: row 24, column 79 is the last one accepted.
void CheckedDisplay::setCursor(CursorPosition position) {
    check(position.row >= 0 && position.row < kScreenRows && position.column >= 0 &&
              position.column < kScreenColumns,
          "the engine asked for a cursor position off the 80 x 25 screen");
    MemoryDisplay::setCursor(position);
}

void CheckedDisplay::checkState() const {
    const CursorPosition at = cursor();
    check(at.row >= 0 && at.row < kScreenRows && at.column >= 0 && at.column < kScreenColumns,
          "cursor off the screen");
    check(videoMode() == kColourTextMode, "video mode changed away from 80 x 25 text");
}

namespace {

// Scratch areas are named after the process; those of processes that are gone (a fuzzer
// that stopped on a crash) are removed.
void removeStaleScratch(const fs::path& top) {
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(top, error)) {
        const std::string name = entry.path().filename().string();
        const std::string prefix = "bsktball-fuzz-";
        if (name.rfind(prefix, 0) != 0) continue;
        // Parsing stops at the dash after the digits: "bsktball-fuzz-4321-Ab12Cd" gives 4321. A
        // name without digits gives 0, which must not reach kill, where 0 means the caller's own
        // process group.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; EPERM means it lives under another user, so its directory stays.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            fs::remove_all(entry.path(), error);
        }
    }
}

// libFuzzer ends the process without running exit handlers, so the scratch area outlives
// it: BSKTBALL_FUZZ_SCRATCH names a directory that the caller removes afterwards.
fs::path scratchTop() {
    const char* chosen = std::getenv("BSKTBALL_FUZZ_SCRATCH");
    if (chosen != nullptr && *chosen != '\0') return chosen;
    std::error_code error;
    // Being a directory does not make it writable, hence the second test before it is preferred.
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
}

}  // namespace

Sandbox& Sandbox::instance() {
    static Sandbox sandbox;
    return sandbox;
}

// The starting directory is captured on first use of the instance, so that use must come before
// anything changes the current directory.
Sandbox::Sandbox() : home_(fs::current_path()) {
    const fs::path top = scratchTop();
    removeStaleScratch(top);
    // mkdtemp overwrites the six X characters in place, so the pattern must be a modifiable
    // string, and base_ can be taken from it only afterwards.
    std::string pattern =
        (top / ("bsktball-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    check(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch directory");
    base_ = pattern;
    run_ = base_ / "run";
    const fs::path bin = base_ / "bin";
    fs::create_directory(bin);
    // lp -s reads the report from its standard input; cat -s reads it too, and its output goes
    // to /dev/null where the program sends the spooler's output.
    fs::create_symlink("/bin/cat", bin / "lp");
    ::setenv("PATH", bin.c_str(), 1);
}

const fs::path& Sandbox::freshRunDirectory() {
    std::error_code error;
    // A run that returned without endRun may have left files here; they must not reach the next
    // input.
    fs::remove_all(run_, error);
    fs::create_directory(run_);
    check(::chdir(run_.c_str()) == 0, "cannot enter the run directory");
    return run_;
}

// A failure is only printed, because fail calls this method and a check here would call fail
// again.
void Sandbox::leaveRunDirectory() {
    // libFuzzer writes its corpus and artefacts relative to the directory it started in.
    if (::chdir(home_.c_str()) != 0) std::perror("cannot leave the run directory");
}

void Sandbox::endRun() {
    // Leave first, so that the process is not standing in the directory being removed.
    leaveRunDirectory();
    std::error_code error;
    fs::remove_all(run_, error);
}

RunEnd runProgram(CheckedDisplay& display, const fs::path& directory) {
    // A fixed time keeps dates on screens and reports the same whenever an input is replayed.
    const FixedClock clock(DateTime{2024, 3, 7, 14, 5, 9});
    try {
        Application application(display, clock, directory);
        application.run();
        return RunEnd::Escape;
    } catch (const KeysExhausted&) {
        return RunEnd::KeysExhausted;
    } catch (const FileErrorExit& error) {
        check(error.screenText.size() == static_cast<std::size_t>(kScreenRows),
              "FILE ERROR screen text is not 25 rows");
        return RunEnd::FileError;
    } catch (const std::exception& error) {
        // This handler comes last so that it cannot take the expected ends above it.
        fail(std::string("the program ended on an exception: ") + error.what());
    }
}

void showRun(const CheckedDisplay& display, RunEnd end, const fs::path& dataFile) {
    if (std::getenv("BSKTBALL_FUZZ_SHOW") == nullptr) return;
    // Indexed by RunEnd, so the order must match its enumerators.
    static const char* const ends[] = {"ESC", "keys exhausted", "FILE ERROR"};
    std::fprintf(stderr, "run ended: %s after %zu key codes; data file %zu bytes\n",
                 ends[static_cast<int>(end)], display.keysRead(), readFile(dataFile).size());
    for (int row = 1; row <= kScreenRows; ++row) {
        std::fprintf(stderr, "%2d|%s|\n", row, display.rowText(row).c_str());
    }
}

// A file that cannot be opened reads as empty, so callers cannot tell it from one of zero bytes.
std::vector<std::uint8_t> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out), "cannot write the seed data file");
}

// Names repeat every three players while the counts follow the index: player index 3 is Jones
// again, with 16 of 24 free throws and 20 of 37 field goals. Made field goals stay within attempts
// up to index 11 (28 of 29). Fouls start at the largest 16-bit value, so adding even one would
// overflow.
std::vector<std::uint8_t> seedDataFile(int players) {
    struct Seed {
        const char* last;
        const char* first;
        const char* team;
        std::int16_t games;
    };
    static const Seed seeds[] = {
        {"Jones", "Bo", "Suns", 12}, {"Smith", "Al", "Hawks", 0}, {"Lee", "Cy", "Suns", 30}};
    std::vector<test::PlayerData> list;
    for (int i = 0; i < players; ++i) {
        const Seed& seed = seeds[static_cast<std::size_t>(i) % std::size(seeds)];
        list.push_back({.lastName = seed.last,
                        .firstName = seed.first,
                        .team = seed.team,
                        .comments = "seed player",
                        .games = seed.games,
                        .ftAttempts = static_cast<std::int16_t>(7 * i + 3),
                        .ftMade = static_cast<std::int16_t>(5 * i + 1),
                        .fgAttempts = static_cast<std::int16_t>(40 - i),
                        .fgMade = static_cast<std::int16_t>(17 + i),
                        .threeAttempts = static_cast<std::int16_t>(3 * i),
                        .threeMade = static_cast<std::int16_t>(i),
                        .fouls = 32767});
    }
    return test::dataFileBytes(list);
}

// A missing file reads as empty, passes the multiple-of-176 test and then fails for lack of a
// control record.
void checkDataFileInvariants(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = readFile(file);
    checkDataFileContent(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void checkDataFileContent(std::string_view bytes) {
    check(bytes.size() % kRecordSize == 0, "data file size is not a multiple of 176");
    // Must precede the copy below, which reads a full record.
    check(bytes.size() >= kRecordSize, "data file lost its control record");
    RecordBuffer control{};
    std::copy_n(bytes.begin(), kRecordSize, control.begin());
    // The first byte is the stored length, 14 for "CONTROL RECORD".
    check(control[0] == 14 && recordText(control, TextField::LastName) == "CONTROL RECORD",
          "record 1 is no longer the control record");
    const std::int16_t nextRecord = recordNumber(control, kNextRecordField);
    const auto records = static_cast<std::int64_t>(bytes.size() / kRecordSize);
    check(nextRecord >= kFirstPlayerRecord, "NextRecord below 2");
    // Three players make four records, 704 bytes, so NextRecord must be 5.
    check(nextRecord - 1 == records, "NextRecord - 1 differs from the number of records");
    // Here n counts from 0, so 1 skips the control record and starts at byte 176.
    for (std::int64_t n = 1; n < records; ++n) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(bytes.data()) + n * kRecordSize;
        for (const TextField field :
             {TextField::LastName, TextField::FirstName, TextField::Team, TextField::Comments}) {
            check(record[textOffset(field)] <= textCapacity(field),
                  "a stored length byte is above its string's capacity");
        }
    }
}

// The directory must already exist. Any data file in it is overwritten, so one run directory can
// serve several calls in turn.
CheckResult checkDataFileBytes(const fs::path& directory, std::string_view bytes) {
    writeFile(directory / kDataFileName, reinterpret_cast<const std::uint8_t*>(bytes.data()),
              bytes.size());
    DataFile file(directory);
    file.open(DataFile::Access::ReadShared);
    check(file.status() == file_status::Ok, "cannot open the data file for the check");
    return checkDataFile(file);
}

void checkNoControls(std::string_view text, std::string_view allowed, std::string_view what) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = utf8::decodeAt(text, at, codePoint);
        // Stopping here also matters for the loop, which would not advance on a length of 0.
        if (length == 0) fail(std::string(what) + " is not UTF-8");
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
        // The allowed list can excuse only ASCII controls: 0x0A passes when listed, while 0x85
        // fails whatever the list holds. Testing the range first also keeps larger values out of
        // the narrowing cast.
        if (control && (codePoint >= 0x80 ||
                        allowed.find(static_cast<char>(codePoint)) == std::string_view::npos)) {
            fail(std::string(what) + " holds a control character");
        }
        at += length;
    }
}

}  // namespace bsk::fuzz
