// The input is a key script for the whole program, started in a fresh directory on a data file
// of three players; a first byte 0xFD starts it on sixty players instead (the reports turn
// pages), 0xFE without a data file (the program creates it). Byte decoding:
//   0x00-0x1F  a key of kKeys (F1-F10, Enter, ESC, Tab, the cursor keys, ...);
//   0x20-0x7E  that printable character typed;
//   0x7F       the next byte typed as an ordinary code (control characters included);
//   0x80-0xFF  that code page 437 character typed.
// The character '/' is never typed, so a report destination can only name a file in the run
// directory. The display is checked at every key; the data file's invariants afterwards.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data/data_file.h"
#include "fullscreen/screen/keys.h"
#include "fuzz/fuzz_run.h"

namespace {

using namespace bsk;

constexpr std::size_t kMaxCodes = 2000;
constexpr std::uint8_t kStartWithSixty = 0xFD;
constexpr std::uint8_t kStartWithoutFile = 0xFE;

enum class Kind : std::uint8_t { Ordinary, Extended, ExtendedRaw, OrdinaryRaw, TypeNul };

struct Key {
    Kind kind;
    std::uint8_t value;
};

constexpr std::array<Key, 32> kKeys = {{
    {Kind::Extended, scan::F1},       {Kind::Extended, scan::F1 + 1},
    {Kind::Extended, scan::F1 + 2},   {Kind::Extended, scan::F1 + 3},
    {Kind::Extended, scan::F1 + 4},   {Kind::Extended, scan::F1 + 5},
    {Kind::Extended, scan::F1 + 6},   {Kind::Extended, scan::F1 + 7},
    {Kind::Extended, scan::F1 + 8},   {Kind::Extended, scan::F10},
    {Kind::Ordinary, code::Enter},    {Kind::Ordinary, code::Esc},
    {Kind::Ordinary, code::Tab},      {Kind::Ordinary, code::Backspace},
    {Kind::Extended, scan::ShiftTab}, {Kind::Extended, scan::Home},
    {Kind::Extended, scan::End},      {Kind::Extended, scan::Up},
    {Kind::Extended, scan::Down},     {Kind::Extended, scan::Left},
    {Kind::Extended, scan::Right},    {Kind::Extended, scan::PgUp},
    {Kind::Extended, scan::PgDn},     {Kind::Extended, scan::Ins},
    {Kind::Extended, scan::Del},      {Kind::Extended, scan::CtrlEnd},
    {Kind::Extended, scan::CtrlHome}, {Kind::Extended, scan::Unlisted},
    {Kind::Ordinary, code::LineFeed}, {Kind::ExtendedRaw, 0},
    {Kind::OrdinaryRaw, 0},           {Kind::TypeNul, 0},
}};

class KeyScript {
  public:
    explicit KeyScript(fuzz::CheckedDisplay& display) : display_(display) {}

    bool full() const { return codes_ >= kMaxCodes; }
    void code(std::uint8_t value) {
        if (value == '/' || value == code::Extended) return;
        display_.pushCode(value);
        ++codes_;
    }
    void extended(std::uint8_t scanCode) {
        display_.pushExtended(scanCode);
        codes_ += 2;
    }

  private:
    fuzz::CheckedDisplay& display_;
    std::size_t codes_ = 0;
};

void decode(KeyScript& keys, const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    auto nextByte = [&](std::uint8_t& value) {
        if (i == size) return false;
        value = data[i++];
        return true;
    };
    while (i < size && !keys.full()) {
        const std::uint8_t byte = data[i++];
        std::uint8_t operand = 0;
        if (byte == 0x7F) {
            if (nextByte(operand)) keys.code(operand);
            continue;
        }
        if (byte >= 0x20) {
            keys.code(byte);
            continue;
        }
        const Key key = kKeys[byte];
        switch (key.kind) {
            case Kind::Ordinary:
                keys.code(key.value);
                break;
            case Kind::Extended:
                keys.extended(key.value);
                break;
            case Kind::ExtendedRaw:
                if (nextByte(operand)) keys.extended(operand);
                break;
            case Kind::OrdinaryRaw:
                if (nextByte(operand)) keys.code(operand);
                break;
            case Kind::TypeNul:
                for (const char c : {'N', 'U', 'L'}) keys.code(static_cast<std::uint8_t>(c));
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> threePlayers = fuzz::seedDataFile(3);
    static const std::vector<std::uint8_t> sixtyPlayers = fuzz::seedDataFile(60);
    fuzz::Sandbox& sandbox = fuzz::Sandbox::instance();
    const std::filesystem::path& directory = sandbox.freshRunDirectory();
    const std::filesystem::path dataFile = directory / kDataFileName;
    const std::uint8_t start = size > 0 ? data[0] : 0;
    if (start == kStartWithSixty || start == kStartWithoutFile) {
        ++data;
        --size;
    }
    if (start != kStartWithoutFile) {
        const std::vector<std::uint8_t>& seedFile =
            start == kStartWithSixty ? sixtyPlayers : threePlayers;
        fuzz::writeFile(dataFile, seedFile.data(), seedFile.size());
    }

    fuzz::CheckedDisplay display;
    KeyScript keys(display);
    decode(keys, data, size);

    // The seed file is sound and no write fails, so a FILE ERROR screen is a fault here.
    const fuzz::RunEnd end = fuzz::runProgram(display, directory);
    fuzz::showRun(display, end, dataFile);
    fuzz::check(end != fuzz::RunEnd::FileError, "FILE ERROR on a sound data file");
    fuzz::checkDataFileInvariants(dataFile);
    sandbox.endRun();
    return 0;
}
