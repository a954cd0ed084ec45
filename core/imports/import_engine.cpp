/*
 * Turns CSV fields into a changed copy of the data file, or into a list of problems and no change.
 * The first row builds the header; later rows are gathered field by field and handled at their
 * end, either as a new player's record or as counts added to a player on file. Problems from the
 * rows gather in one list, and reading goes on past them so that one run reports many. The
 * constructor must have accepted the file's structure before rows count, and finish, called once
 * at the end, hands over the new content only when the list is empty.
 */
#include "core/imports/import_engine.h"

#include <array>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/cp437.h"
#include "base/cp437_case.h"
#include "base/text_format.h"
#include "core/data/data_file.h"
#include "core/data/data_file_check.h"
#include "core/data/player_record.h"
#include "core/data/record_image.h"
#include "core/exports/export_columns.h"
#include "core/exports/player_figures.h"
#include "core/imports/box_score_columns.h"
#include "core/imports/csv_header.h"
#include "core/imports/imported_text.h"
#include "core/imports/player_match.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

// The largest value of the signed 16-bit numbers the counts are cast to when stored.
constexpr std::int32_t kLargestCount = 32767;

// The stored counts and their columns.
struct CountColumn {
    ExportColumn column;
    NumberField field;
};
// The order matters: the index constants and kMadeAttempted below refer to positions in this
// table, and Counts is laid out by it. Moving an entry means changing those too.
constexpr std::array<CountColumn, 14> kCounts{{
    {ExportColumn::Games, NumberField::Games},
    {ExportColumn::Ftm, NumberField::FTMade},
    {ExportColumn::Fta, NumberField::FTAttempts},
    {ExportColumn::Fg2m, NumberField::FGMade},
    {ExportColumn::Fg2a, NumberField::FGAttempts},
    {ExportColumn::Fg3m, NumberField::ThreeMade},
    {ExportColumn::Fg3a, NumberField::ThreeAttempts},
    {ExportColumn::Oreb, NumberField::OffRebounds},
    {ExportColumn::Dreb, NumberField::DefRebounds},
    {ExportColumn::Ast, NumberField::Assists},
    {ExportColumn::Stl, NumberField::Steals},
    {ExportColumn::Blk, NumberField::Blocks},
    {ExportColumn::Pf, NumberField::Fouls},
    {ExportColumn::Tov, NumberField::Turnovers},
}};
constexpr std::size_t kGamesCount = 0;
constexpr std::size_t kFtm = 1;
constexpr std::size_t kFg2m = 3;
constexpr std::size_t kFg2a = 4;
constexpr std::size_t kFg3m = 5;
constexpr std::size_t kFg3a = 6;

// Made and attempted counts, by their index in kCounts.
constexpr std::array<std::pair<std::size_t, std::size_t>, 3> kMadeAttempted{
    {{1, 2}, {3, 4}, {5, 6}}};

// The stored texts, with the characters that the player screen's input areas hold: the
// screen stores every text filled with blanks to that width.
struct TextColumn {
    ExportColumn column;
    TextField field;
    std::size_t width;
};
constexpr std::array<TextColumn, 4> kTexts{{
    {ExportColumn::LastName, TextField::LastName, 20},
    {ExportColumn::FirstName, TextField::FirstName, 20},
    {ExportColumn::Team, TextField::Team, 20},
    {ExportColumn::Comments, TextField::Comments, 78},
}};

using Counts = std::array<std::int32_t, kCounts.size()>;

// The problems found: the first kMaxListedProblems kept, all counted.
class Problems {
  public:
    // Counting goes on after the list is full, so the count can tell whether anything was wrong
    // and how much.
    void add(ImportProblem problem) {
        if (listed_.size() < kMaxListedProblems) listed_.push_back(std::move(problem));
        ++count_;
    }
    std::size_t count() const { return count_; }
    std::vector<ImportProblem>& listed() { return listed_; }

  private:
    std::vector<ImportProblem> listed_;
    std::size_t count_ = 0;
};

std::string_view nameOf(ExportColumn column) {
    return columnInfo(column).name;
}

// A text from the file as a problem shows it: quoted, shortened, safe for a terminal.
std::string shown(std::string_view text) {
    return "\"" + printableText(text, 30) + "\"";
}

// The export's figures of a row's counts.
PlayerFigures figuresOf(const Counts& counts) {
    // The counts go through a scratch record so that derived columns are checked against the
    // export's own arithmetic. They must already be at most 32767, or the cast would change them.
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        record.setNumber(kCounts[i].field, static_cast<std::int16_t>(counts[i]));
    }
    return playerFigures(0, buffer);
}

// A count: empty is 0, otherwise decimal digits only, at most kLargestCount.
std::optional<std::int32_t> countValue(std::string_view text) {
    if (text.empty()) return 0;
    if (text.size() > 5) {
        // Leading zeros do not count towards the length: in "0000012" the first other digit is at
        // 5, two characters remain, and the value is 12.
        const std::size_t firstDigit = text.find_first_not_of('0');
        if (firstDigit == std::string_view::npos) return 0;
        if (text.size() - firstDigit > 5) {
            // More than five digits is too large whatever they are. The result is 32768 for
            // "100000" and for longer numbers alike, which the callers' range checks refuse
            // without the sum below ever overflowing.
            if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
            return kLargestCount + 1;
        }
        text.remove_prefix(firstDigit);
    }
    // At most five characters are left, so the value stays within 99999. Anything from 32768 up is
    // returned as it is, for the caller to refuse.
    std::int32_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// The counts of one row (absent columns give absentGames for games and 0 for the others).
std::optional<Counts> rowCounts(const ImportHeader& header, const CsvRow& row,
                                std::int32_t absentGames, Problems& problems) {
    // The checks run in stages: single cells, then field goals, then made against attempted, then
    // derived columns. A stage that finds problems ends the row, since the next one would compare
    // counts already known to be wrong.
    Counts counts{};
    bool sound = true;
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        const int at = header.of(kCounts[i].column);
        if (at < 0) {
            counts[i] = i == kGamesCount ? absentGames : 0;
            continue;
        }
        const std::string& text = row.fields[static_cast<std::size_t>(at)];
        const std::optional<std::int32_t> value = countValue(text);
        // Text that is no number and a number out of range share one message. The loop goes on, so
        // that a row with three bad cells lists all three.
        if (!value || *value > kLargestCount) {
            problems.add({row.line, std::string(nameOf(kCounts[i].column)) + " " + shown(text) +
                                        " is not a whole number from 0 to 32767"});
            sound = false;
            continue;
        }
        counts[i] = *value;
    }
    if (!sound) return std::nullopt;
    std::vector<std::string> derivedProblems;
    // Comes before the comparison below, which must see the field goal counts as this call leaves
    // them.
    if (!takeAllFieldGoals(header, row.fields, counts[kFg2m], counts[kFg2a], counts[kFg3m],
                           counts[kFg3a], derivedProblems)) {
        for (std::string& problem : derivedProblems) problems.add({row.line, std::move(problem)});
        return std::nullopt;
    }
    for (const auto& [made, attempted] : kMadeAttempted) {
        // Equal counts pass: 5 made of 5 attempted is sound, 7 of 5 is listed.
        if (counts[made] > counts[attempted]) {
            problems.add({row.line, std::string(nameOf(kCounts[made].column)) + " " +
                                        std::to_string(counts[made]) + " is more than " +
                                        std::string(nameOf(kCounts[attempted].column)) + " " +
                                        std::to_string(counts[attempted])});
            sound = false;
        }
    }
    if (!sound) return std::nullopt;
    checkDerivedColumns(header, row.fields, figuresOf(counts), derivedProblems);
    for (std::string& problem : derivedProblems) problems.add({row.line, std::move(problem)});
    if (!derivedProblems.empty()) return std::nullopt;
    return counts;
}

// The record of a new player from one row, or nothing after listing its problems.
// (With transliteration, each text stored in another form is noted.)
std::optional<RecordBuffer> newPlayerRecord(const ImportHeader& header, const CsvRow& row,
                                            bool transliterate, Problems& problems,
                                            std::vector<ImportProblem>& notes) {
    // Starts from zero bytes, then takes four texts and the counts. A bad text only clears sound,
    // so that the remaining texts and the counts are still checked and listed.
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    bool sound = true;
    for (const TextColumn& text : kTexts) {
        std::string stored;
        const int at = header.of(text.column);
        if (at >= 0) {
            const std::string& value = row.fields[static_cast<std::size_t>(at)];
            const std::string name(nameOf(text.column));
            const ImportedText imported = importedText(name, value, transliterate);
            if (!imported.bytes) {
                problems.add({row.line, imported.problem});
                sound = false;
                continue;
            }
            const std::string& bytes = *imported.bytes;
            if (imported.transliterated) {
                notes.push_back({row.line, name + " " + shown(value) + " stored as " +
                                               shown(*imported.transliterated)});
            }
            // The width is held against the bytes to be stored, not the UTF-8 cell, where one
            // character may take several bytes.
            if (bytes.size() > text.width) {
                problems.add({row.line, name + " " + shown(value) + " is longer than " +
                                            std::to_string(text.width) + " characters"});
                sound = false;
                continue;
            }
            stored = bytes;
        }
        // A name of blanks alone counts as empty, since the record could not tell it from one once
        // it is filled.
        if (text.field == TextField::LastName && withoutTrailingBlanks(stored).empty()) {
            problems.add({row.line, "last_name is empty"});
            sound = false;
            continue;
        }
        // Must follow the width check: resize would silently cut a longer text. An absent column
        // ends up as blanks here, not zero bytes.
        stored.resize(text.width, ' ');
        record.setText(text.field, stored);
    }
    // Called even when a text was refused, so the row's bad counts are listed in the same run. A
    // new player without a games column starts at 0 games.
    const std::optional<Counts> counts = rowCounts(header, row, 0, problems);
    if (!sound || !counts) return std::nullopt;
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        record.setNumber(kCounts[i].field, static_cast<std::int16_t>((*counts)[i]));
    }
    return buffer;
}

// A row of another width than the header (fields: all the row's fields) is listed and left out,
// and so is one with a value under a header cell without a name.
bool fieldsMatch(const ImportHeader& header, const CsvRow& row, std::size_t fields,
                 Problems& problems) {
    // Comes first, because the loop below indexes row.fields by header position. The total is
    // passed apart, as row.fields stops at the header's width and would hide surplus cells.
    if (fields != header.fields()) {
        problems.add({row.line, std::to_string(fields) + " fields where the header has " +
                                    std::to_string(header.fields())});
        return false;
    }
    for (const std::size_t unnamed : header.unnamed()) {
        if (!row.fields[unnamed].empty()) {
            // Positions count from 0, so index 2 is reported as field 3.
            problems.add({row.line, "field " + std::to_string(unnamed + 1) + " holds " +
                                        shown(row.fields[unnamed]) +
                                        " under a header cell without a name; name the column "
                                        "or --ignore \"\" leaves it out"});
            return false;
        }
    }
    return true;
}

// A player's counts as the rows of import games make them.
struct Totals {
    // The stored counts plus what the rows have added so far, kept wider than the record's 16 bits
    // so that a sum past 32767 can be seen.
    Counts counts;
    // Set for a count once it has passed the limit, so that later rows of the same player do not
    // list it again.
    std::array<bool, kCounts.size()> passed{};
};

// The key of a player's names and team for finding duplicate roster rows: case and trailing
// blanks ignored.
std::string duplicateKey(const RecordBuffer& record) {
    std::string key;
    for (const TextField field : {TextField::LastName, TextField::FirstName, TextField::Team}) {
        key += cp437::caseFolded(recordText(record, field));
        // The zero byte ends each part, so that "AB" with "C" and "A" with "BC" give different
        // keys.
        key.push_back('\0');
    }
    return key;
}

// "Last, First of Team" in UTF-8, the parts that are blank left out.
std::string playerDescription(const RecordBuffer& record) {
    const auto text = [&record](TextField field) {
        return cp437::toUtf8(withoutTrailingBlanks(recordText(record, field)),
                             cp437::LineControls::AsGlyphs);
    };
    std::string description = text(TextField::LastName);
    if (const std::string first = text(TextField::FirstName); !first.empty()) {
        description += ", " + first;
    }
    if (const std::string team = text(TextField::Team); !team.empty()) {
        description += " of " + team;
    }
    return description;
}

// Where a player of the same names and team is: its ID, and the line of the row that adds it
// (0: on file before the import).
struct KnownPlayer {
    std::int32_t id = 0;
    int line = 0;
};

}  // namespace

// All that the import holds between two fields. The control record stays as the file had it while
// rows are read; new records go into image, and the advanced control record is written in finish.
struct RowImport::State {
    ImportKind kind;
    ImportSettings options;
    ImportResult result;
    RecordImage image;  // the data file as the rows change it
    Problems problems;
    ControlRecord control;  // of the data file as it is
    ImportHeader header;
    bool headerRead = false;
    bool headerSound = false;
    CsvRow row;                 // the row being read, with its fields up to the header's width
    std::size_t rowFields = 0;  // all its fields
    bool rowBlank = true;       // every field of the row so far is empty
    // Starts at the control record's next record and moves on by one for each player row handled.
    std::int32_t id = 0;        // import players: the record of the next row's player
    bool full = false;          // import players: a row found no free record
    std::map<std::int32_t, Totals> players;  // import games: the players of the rows so far
    // import players without --again: the players on file and of the rows so far.
    std::unordered_map<std::string, KnownPlayer> known;

    // Content is copied into image, so the caller's bytes are needed only during this call. The
    // header is built from the options member, which must therefore stay declared before it:
    // members are initialized in that order.
    State(ImportKind importKind, std::string_view content, ImportSettings importOptions)
        : kind(importKind),
          options(std::move(importOptions)),
          header(options.ignored, options.separator) {
        if (content.empty()) {
            image.writeControl(newControlRecord());
        } else {
            image.content() = std::string(content);
            // The check's own tests of the structure: an import writes only into a file
            // that they pass, as the screens' GETMAX counts on.
            const std::optional<RecordBuffer> first = image.readRecord(1);
            // Leaves before control and id are read from a file whose structure is in doubt.
            // stopped() is true from then on, so no row reaches them.
            if (!structureFindings(static_cast<std::int64_t>(content.size()),
                                   first ? &*first : nullptr)
                     .empty()) {
                result.unsoundFile = true;
                return;
            }
        }
        control = *image.readControl();
        id = control.NextRecord();
        if (kind == ImportKind::Players && !options.again) {
            // Both bounds are needed: the control record says which records are players, and the
            // second test keeps the read within the records the file holds. Among players already
            // sharing a key, the lowest ID is kept.
            for (std::int32_t player = kFirstPlayerRecord;
                 control.countsPlayer(player) && player <= image.wholeRecords(); ++player) {
                known.try_emplace(duplicateKey(*image.readRecord(player)), KnownPlayer{player, 0});
            }
        }
    }

    // A full file ends the reading because later player rows would meet the same lack of room.
    bool stopped() const { return result.unsoundFile || full; }

    void endHeader() {
        headerRead = true;
        const ExportColumn required =
            kind == ImportKind::Players ? ExportColumn::LastName : ExportColumn::Id;
        // Players need a last name to be stored, games an ID to say whose totals grow.
        if (!header.has(required)) {
            problems.add({row.line, "no " + std::string(nameOf(required)) + " column"});
        }
        if (kind == ImportKind::Games && header.has(ExportColumn::Comments)) {
            problems.add(
                {row.line, "import games keeps no comments (--ignore comments leaves them out)"});
        }
        for (std::string& problem : derivedHeaderProblems(header)) {
            problems.add({row.line, std::move(problem)});
        }
        // The header is the first row, so the problems counted so far are its own, those from
        // addName included. With an unsound header, later rows are read but not interpreted.
        headerSound = problems.count() == 0;
    }

    void importPlayer() {
        // The record is built before the room check, so that the faults of the row that finds no
        // room are listed too.
        const std::optional<RecordBuffer> record =
            newPlayerRecord(header, row, options.transliterate, problems, result.notes);
        if (!hasRoomAt(id)) {
            // The number is what was free before the import, not what is left at this row, which
            // tells the user how many players could be added.
            problems.add({row.line, "no free record for this player (the file has " +
                                        std::to_string(kLastPossibleRecord - control.NextRecord()) +
                                        " free records)"});
            full = true;
            return;
        }
        if (record && !options.again) {
            const auto [entry, added] =
                known.try_emplace(duplicateKey(*record), KnownPlayer{id, row.line});
            if (!added) {
                const KnownPlayer& other = entry->second;
                problems.add(
                    {row.line, playerDescription(*record) + " is already " +
                                   (other.line == 0 ? "on file as ID " + std::to_string(other.id)
                                                    : "line " + std::to_string(other.line) +
                                                          " of this file (ID " +
                                                          std::to_string(other.id) + ")") +
                                   "; --again imports the row all the same"});
            }
        }
        // A duplicate still gets here and is written into image. That has no effect outside, as
        // the problem just listed makes finish withhold the content.
        if (record) {
            image.writeRecord(id, *record);
            result.added.push_back(
                {static_cast<std::int16_t>(id),
                 std::string(withoutTrailingBlanks(recordText(*record, TextField::LastName))),
                 std::string(withoutTrailingBlanks(recordText(*record, TextField::FirstName))),
                 fileIdOf(id)});
        }
        // A refused row uses up an ID as well, so the room check covers the number of player rows
        // and the IDs named in messages stay one to a row.
        ++id;
    }

    void importGame() {
        const auto idColumn = static_cast<std::size_t>(header.of(ExportColumn::Id));
        const std::string& idText = row.fields[idColumn];
        const std::optional<std::int32_t> player = countValue(idText);
        // countValue reads an empty cell as 0, hence the separate test for one. Leading zeros are
        // accepted: "007" is player 7.
        const bool isPlayer = player && !idText.empty() && control.countsPlayer(*player) &&
                              *player <= image.wholeRecords();
        if (!isPlayer) problems.add({row.line, "id " + shown(idText) + " is not a player"});
        // Counts are checked even for an unknown ID, so that both faults show at once. Without a
        // games column, a row stands for one game.
        const std::optional<Counts> counts = rowCounts(header, row, 1, problems);
        if (!isPlayer || !counts) return;
        // Names and other cells that disagree with the record on file point to a wrong ID, so this
        // comes before anything is added to the totals.
        if (const std::optional<std::string> mismatch = playerMismatch(
                *player, *image.readRecord(*player), header, row.fields, options.transliterate)) {
            problems.add({row.line, *mismatch});
            return;
        }
        // With 4 free throws, 5 two-pointers and 2 three-pointers this adds 4 + 10 + 6 = 20.
        result.points += (*counts)[kFtm] + 2 * static_cast<std::int64_t>((*counts)[kFg2m]) +
                         3 * (*counts)[kFg3m];

        auto [entry, added] = players.try_emplace(*player);
        Totals& totals = entry->second;
        // Only a player's first row loads the stored counts; further rows add to the same totals.
        // The image keeps the old record until finish.
        if (added) {
            const RecordBuffer record = *image.readRecord(*player);
            for (std::size_t i = 0; i < kCounts.size(); ++i) {
                totals.counts[i] = recordNumber(record, kCounts[i].field);
            }
        }
        for (std::size_t i = 0; i < kCounts.size(); ++i) {
            totals.counts[i] += (*counts)[i];
            // With 32760 on file, a row adding 10 gives 32770 and is listed; one adding 7 reaches
            // 32767 and passes.
            if (totals.counts[i] > kLargestCount && !totals.passed[i]) {
                totals.passed[i] = true;
                problems.add({row.line, std::string(nameOf(kCounts[i].column)) + " of player " +
                                            std::to_string(*player) + " would pass 32767"});
            }
        }
    }

    // The row's id cell, when the header has one and it is not the ID given.
    std::optional<std::string> fileIdOf(std::int32_t given) const {
        const int at = header.of(ExportColumn::Id);
        if (at < 0) return std::nullopt;
        const std::string& cell = row.fields[static_cast<std::size_t>(at)];
        // Compared as text, so a cell "007" is reported even when the ID given is 7.
        if (cell.empty() || cell == std::to_string(given)) return std::nullopt;
        return printableText(cell, 30);
    }

    void field(int line, std::string_view text) {
        if (stopped()) return;
        row.line = line;
        ++rowFields;
        rowBlank = rowBlank && text.empty();
        if (!headerRead) {
            if (std::optional<std::string> problem = header.addName(text)) {
                problems.add({line, std::move(*problem)});
            }
        } else if (headerSound && row.fields.size() < header.fields()) {
            row.fields.emplace_back(text);
        }
    }

    void rowEnd() {
        if (stopped()) return;
        if (!headerRead) {
            endHeader();
        } else if (rowBlank) {
            // A row of empty cells, as spreadsheets save below the last row: no player, no game.
        } else if (headerSound && fieldsMatch(header, row, rowFields, problems)) {
            if (kind == ImportKind::Players) {
                importPlayer();
            } else {
                importGame();
            }
        }
        // Done for skipped and refused rows too, or their cells would run into the next row.
        row.fields.clear();
        rowFields = 0;
        rowBlank = true;
    }

    // Moves the result, the content and the problems out of the state, so it is to be called once,
    // after the last row.
    ImportResult finish() {
        if (result.unsoundFile) return std::move(result);
        // No row came at all, as with an empty text.
        if (!headerRead) problems.add({1, "no header line"});
        if (problems.count() == 0) {
            result.players = players.size();
            if (kind == ImportKind::Players) {
                // With a next record of 12 and three players added, 15 is written. Without this
                // the new records would lie in the image uncounted.
                ControlRecord advanced = control;
                advanced.setNextRecord(static_cast<std::int16_t>(id));
                image.writeControl(advanced);
            } else {
                for (const auto& [player, totals] : players) {
                    // Read back from the image so that the texts and other bytes of the record
                    // stay as they were. The casts below hold because a total past 32767 would
                    // have been listed as a problem.
                    RecordBuffer record = *image.readRecord(player);
                    for (std::size_t i = 0; i < kCounts.size(); ++i) {
                        PlayerRecord(record).setNumber(kCounts[i].field,
                                                       static_cast<std::int16_t>(totals.counts[i]));
                    }
                    image.writeRecord(player, record);
                }
            }
            result.content = std::move(image.content());
        } else {
            // Players, notes and points from rows that went well are dropped, so that a refused
            // import does not report them as done.
            result.added.clear();
            result.notes.clear();
            result.points = 0;
        }
        result.problemCount = problems.count();
        result.problems = std::move(problems.listed());
        return std::move(result);
    }
};

RowImport::RowImport(ImportKind kind, std::string_view content, ImportSettings options)
    : state_(std::make_unique<State>(kind, content, std::move(options))) {}

// Defined here, where State is complete, as the unique_ptr needs to delete it.
RowImport::~RowImport() = default;

bool RowImport::unsoundFile() const {
    return state_->result.unsoundFile;
}

void RowImport::field(int line, std::string_view text) {
    state_->field(line, text);
}

void RowImport::rowEnd() {
    state_->rowEnd();
}

bool RowImport::stopped() const {
    return state_->stopped();
}

ImportResult RowImport::finish() {
    return state_->finish();
}

// Takes rows already held in memory through the same calls a reader makes, so both ways follow the
// same rules. It asks stopped() between rows, as field and rowEnd would ignore the rest anyway.
ImportResult importRows(ImportKind kind, const std::vector<CsvRow>& rows, std::string_view content,
                        const ImportSettings& options) {
    RowImport import(kind, content, options);
    for (const CsvRow& row : rows) {
        if (import.stopped()) break;
        for (const std::string& text : row.fields) import.field(row.line, text);
        import.rowEnd();
    }
    return import.finish();
}

}  // namespace bsk
