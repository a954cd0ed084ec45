#pragma once
// What the fuzz targets share: a private scratch directory, a display that checks the engine's
// state at every key it reads, running the whole program on it, and the data file's
// invariants. A broken check prints what broke and aborts, which libFuzzer reports as a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/data/data_file_check.h"
#include "fullscreen/screen/memory_display.h"

namespace bsk::fuzz {

[[noreturn]] void fail(std::string_view what);
void check(bool condition, std::string_view what);

// The in-memory display with a bounded key queue, checking the cursor and the video mode
// whenever a key is read and every cursor position the engine asks for.
class CheckedDisplay : public MemoryDisplay {
  public:
    std::uint8_t readKeyCode() override;
    void setCursor(CursorPosition position) override;
    std::size_t keysRead() const { return keysRead_; }

  private:
    void checkState() const;
    std::size_t keysRead_ = 0;
};

// One scratch area per process, under $BSKTBALL_FUZZ_SCRATCH, else /dev/shm (or TMPDIR, or
// /tmp); those left by processes that are gone are removed. PATH is set to a
// directory of its own whose only `lp` is a link to cat, so a printer report is read and
// dropped without ever reaching a real spooler.
class Sandbox {
  public:
    static Sandbox& instance();

    // An empty run directory, made the current directory, so that report files land in it.
    const std::filesystem::path& freshRunDirectory();
    // Back to the directory the process started in, the run directory and all in it removed.
    void endRun();
    // Back to the directory the process started in, the run directory left as it is.
    void leaveRunDirectory();

  private:
    Sandbox();
    std::filesystem::path home_;
    std::filesystem::path base_;
    std::filesystem::path run_;
};

enum class RunEnd { Escape, KeysExhausted, FileError };

// The whole program on the display and a fixed clock, its data file in directory. Any end
// other than ESC at the main menu, the key queue running out or the FILE ERROR screen fails.
RunEnd runProgram(CheckedDisplay& display, const std::filesystem::path& directory);

// With BSKTBALL_FUZZ_SHOW set, prints how the run ended, the last screen and the data file's
// size to stderr: for looking at what one input does.
void showRun(const CheckedDisplay& display, RunEnd end, const std::filesystem::path& dataFile);

std::vector<std::uint8_t> readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

// A data file of a control record and the given number of players (names, teams, counts).
std::vector<std::uint8_t> seedDataFile(int players);

// The data file as the program must leave it when no write has failed: whole records only,
// record 1 the ControlRecord, NextRecord - 1 the number of records, every length byte within
// its string's capacity.
void checkDataFileInvariants(const std::filesystem::path& file);
// The same for the bytes of a data file.
void checkDataFileContent(std::string_view bytes);

// The bytes as BSKTBALL.DAT in directory, looked at by the data-file check.
CheckResult checkDataFileBytes(const std::filesystem::path& directory, std::string_view bytes);

// Every character of text is one a terminal shows as it is: well-formed UTF-8 without control
// characters (C0, DEL, C1) other than those in allowed.
void checkNoControls(std::string_view text, std::string_view allowed, std::string_view what);

}  // namespace bsk::fuzz
