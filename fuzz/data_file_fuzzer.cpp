// The input is BSKTBALL.DAT. A fixed key script starts the program on it, displays player 2
// and steps with F10 through every player, then prints the four reports to NUL and leaves
// with ESC. The program must end on ESC or on the FILE ERROR screen, and neither displaying
// nor printing may change the file (an empty one is set up with a control record).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "fullscreen/screen/keys.h"
#include "fuzz/fuzz_run.h"
#include "support/data_file_builder.h"

namespace {

using namespace bsk;

constexpr std::size_t kMaxRecords = 300;

void scriptKeys(fuzz::CheckedDisplay& display, std::size_t records, std::int16_t nextRecord) {
    // Main menu: F3 display, ID 2; F10 past the last player; ESC back to the main menu. With
    // no players the ID is refused and the F10s are refused keys on the ID screen.
    display.pushExtended(scan::F1 + 2);
    display.pushText("2");
    display.pushCode(code::Enter);
    const std::size_t players =
        std::min<std::size_t>(records + 1, static_cast<std::size_t>(std::max<int>(nextRecord, 2)));
    for (std::size_t i = 0; i < players; ++i) display.pushExtended(scan::F10);
    display.pushCode(code::Enter);
    display.pushCode(code::Esc);
    // Reports menu: each report with every team, to NUL.
    display.pushExtended(scan::F1 + 3);
    for (int report = 0; report < 4; ++report) {
        display.pushExtended(static_cast<std::uint8_t>(scan::F1 + report));
        display.pushCode(code::Tab);
        display.pushText("NUL ");
        display.pushCode(code::Enter);
    }
    display.pushCode(code::Esc);
    display.pushCode(code::Esc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, kMaxRecords * kRecordSize);
    fuzz::Sandbox& sandbox = fuzz::Sandbox::instance();
    const std::filesystem::path& directory = sandbox.freshRunDirectory();
    const std::filesystem::path dataFile = directory / kDataFileName;
    fuzz::writeFile(dataFile, data, size);

    std::int16_t nextRecord = 0;
    if (size >= kRecordSize) {
        RecordBuffer control{};
        std::copy_n(data, kRecordSize, control.begin());
        nextRecord = recordNumber(control, kNextRecordField);
    }
    fuzz::CheckedDisplay display;
    scriptKeys(display, size / kRecordSize, nextRecord);

    const fuzz::RunEnd end = fuzz::runProgram(display, directory);
    fuzz::showRun(display, end, dataFile);
    fuzz::check(end != fuzz::RunEnd::KeysExhausted, "the key script did not lead back out");
    const std::vector<std::uint8_t> after = fuzz::readFile(dataFile);
    // An empty file is set up as a missing one is: it then holds a new control record.
    const RecordBuffer created = test::controlRecord(kFirstPlayerRecord);
    const bool setUp =
        size == 0 && std::equal(after.begin(), after.end(), created.begin(), created.end());
    fuzz::check(setUp || (after.size() == size && std::equal(after.begin(), after.end(), data)),
                "displaying or printing changed the data file");
    sandbox.endRun();
    return 0;
}
