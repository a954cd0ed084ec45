/*
 * Builds data file images in memory and moves them to and from disk. Texts and numbers are set
 * through a PlayerRecord laid over a zeroed buffer; the buffers are joined in order, control
 * record first, and written in one go. Reading works the other way and cuts a file into records of
 * kRecordSize bytes. Since the control record's next number is derived from the number of players,
 * dataFileBytes and writeDataFile give a consistent file, while writeRecords takes the records as
 * they are and can also build an inconsistent one.
 */
#include "support/data_file_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/data/data_file.h"

namespace bsk::test {

namespace {

// The widths of the player screens' input areas.
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kCommentsWidth = 78;

}  // namespace

// resize also cuts, so a text longer than width loses its end: padded("Eagles", 4) gives "Eagl",
// and with width 8 it gets two blanks.
std::string padded(std::string_view text, std::size_t width) {
    std::string result(text);
    result.resize(width, ' ');
    return result;
}

PlayerData storedPlayer(std::string_view lastName, std::string_view firstName,
                        std::string_view team, std::string_view comments) {
    // The four texts are matched by position, so they must keep the order in which PlayerData
    // declares them. The counts keep their default of 0.
    return PlayerData{padded(lastName, kNameWidth), padded(firstName, kNameWidth),
                      padded(team, kNameWidth), padded(comments, kCommentsWidth)};
}

RecordBuffer controlRecord(std::int16_t nextRecord) {
    RecordBuffer buffer{};
    // record writes into buffer rather than holding a copy, which is why buffer is returned. Bytes
    // that no field sets stay zero.
    PlayerRecord record(buffer);
    record.setText(TextField::LastName, "CONTROL RECORD");
    record.setNumber(kNextRecordField, nextRecord);
    return buffer;
}

RecordBuffer playerRecord(const PlayerData& player) {
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    // Texts are passed on as given. A caller that wants them blank-filled as the screens store
    // them starts from storedPlayer.
    record.setText(TextField::LastName, player.lastName);
    record.setText(TextField::FirstName, player.firstName);
    record.setText(TextField::Team, player.team);
    record.setText(TextField::Comments, player.comments);
    record.setNumber(NumberField::Games, player.games);
    record.setNumber(NumberField::FTAttempts, player.ftAttempts);
    record.setNumber(NumberField::FTMade, player.ftMade);
    record.setNumber(NumberField::FGAttempts, player.fgAttempts);
    record.setNumber(NumberField::FGMade, player.fgMade);
    record.setNumber(NumberField::ThreeAttempts, player.threeAttempts);
    record.setNumber(NumberField::ThreeMade, player.threeMade);
    record.setNumber(NumberField::OffRebounds, player.offRebounds);
    record.setNumber(NumberField::Assists, player.assists);
    record.setNumber(NumberField::Blocks, player.blocks);
    record.setNumber(NumberField::Steals, player.steals);
    record.setNumber(NumberField::DefRebounds, player.defRebounds);
    record.setNumber(NumberField::Fouls, player.fouls);
    record.setNumber(NumberField::Turnovers, player.turnovers);
    return buffer;
}

// Adds no control record of its own; the caller supplies it as the first element if the file needs
// one.
void writeRecords(const std::filesystem::path& file, const std::vector<RecordBuffer>& records) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * kRecordSize);
    for (const RecordBuffer& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    writeFileBytes(file, bytes);
}

std::vector<std::uint8_t> dataFileBytes(const std::vector<PlayerData>& players) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((players.size() + 1) * kRecordSize);
    const RecordBuffer control =
        controlRecord(static_cast<std::int16_t>(kFirstPlayerRecord + players.size()));
    bytes.insert(bytes.end(), control.begin(), control.end());
    // The order of the vector decides the IDs: the first player becomes record 2, the second
    // record 3.
    for (const PlayerData& player : players) {
        const RecordBuffer record = playerRecord(player);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

void writeDataFile(const std::filesystem::path& file, const std::vector<PlayerData>& players) {
    writeFileBytes(file, dataFileBytes(players));
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation on any
    // platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // On a file that could not be opened the first iterator already equals the end, which gives
    // the empty string without a separate check.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // An existing file is replaced as a whole, so a shorter image leaves no old bytes behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state through the write, so this one test covers
    // both.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<RecordBuffer> readRecords(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = fileBytes(file);
    // Whole-number division leaves out a partial record at the end, and an empty file gives an
    // empty vector.
    std::vector<RecordBuffer> records(bytes.size() / kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Index 0 is record 1, the control record, so the player with ID 2 is found at records[1].
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kRecordSize), kRecordSize,
                    records[i].begin());
    }
    return records;
}

}  // namespace bsk::test
