#include "fullscreen/maintenance/player_screen.h"

#include <string>
#include <variant>

#include "base/clock.h"
#include "base/number_text.h"
#include "base/text_format.h"
#include "core/data/player_statistics.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

namespace {

std::string sectionRule(std::string_view name) {
    const std::string line(26, '\xCD');
    return line + std::string(name) + line;
}

ScreenField constant(std::uint8_t row, std::uint8_t column, std::uint8_t width, char attribute,
                     std::string_view text) {
    return ScreenField{row, column, width, attribute, kConstantKind, text};
}

ScreenField input(std::uint8_t row, std::uint8_t column, std::uint8_t width) {
    return ScreenField{row, column, width, 'N', kInputKind, std::string_view(" ")};
}

ScreenTable buildInitialTable() {
    return ScreenTable{
        constant(1, 1, 10, 'N', "date"),  // 1
        constant(1, 30, 20, 'B', kHeadingText),
        constant(1, 70, 10, 'N', "time"),
        constant(2, 33, 14, 'B', "UPDATE Screen"),
        constant(3, 1, 9, 'B', "NAME Last"),  // 5
        input(3, 10, 22),
        constant(3, 33, 5, 'B', "First"),
        input(3, 38, 22),
        constant(3, 70, 3, 'B', "ID "),
        constant(3, 74, 5, 'R', " "),  // 10
        constant(4, 1, 4, 'B', "Team"),
        input(4, 5, 22),
        constant(4, 33, 5, 'B', "Games"),
        input(4, 38, 7),
        constant(5, 1, 78, 'B', sectionRule(" Offensive Statistics ")),  // 15
        constant(6, 1, 78, 'B',
                 "Category          Made  Attempts      Avg/Game      Points      % Made"),
        constant(7, 1, 12, 'B', "Free Throws"),
        input(7, 17, 7),
        input(7, 27, 7),
        constant(7, 40, 7, 'N', " "),  // 20
        constant(7, 54, 5, 'N', " "),
        constant(7, 64, 7, 'N', " "),
        constant(8, 1, 12, 'B', "Field Goals"),
        input(8, 17, 7),
        input(8, 27, 7),  // 25
        constant(8, 40, 7, 'N', " "),
        constant(8, 54, 5, 'N', " "),
        constant(8, 64, 7, 'N', " "),
        constant(9, 1, 12, 'B', "3 Pointers"),
        input(9, 17, 7),  // 30
        input(9, 27, 7),
        constant(9, 40, 7, 'N', " "),
        constant(9, 54, 5, 'N', " "),
        constant(9, 64, 7, 'N', " "),
        constant(10, 1, 12, 'B', "Rebounds"),  // 35
        input(10, 17, 7),
        constant(10, 40, 7, 'N', " "),
        constant(11, 1, 12, 'B', "Assists"),
        input(11, 17, 7),
        constant(11, 40, 7, 'N', " "),  // 40
        constant(12, 1, 78, 'B', sectionRule(" Defensive Statistics ")),
        constant(13, 1, 12, 'B', "Blocks"),
        input(13, 17, 7),
        constant(13, 40, 7, 'N', " "),
        constant(14, 1, 12, 'B', "Steals"),  // 45
        input(14, 17, 7),
        constant(14, 40, 7, 'N', " "),
        constant(15, 1, 12, 'B', "Rebounds"),
        input(15, 17, 7),
        constant(15, 40, 7, 'N', " "),  // 50
        constant(16, 1, 78, 'B', sectionRule(" Personal  Statistics ")),
        constant(17, 1, 12, 'B', "Fouls"),
        input(17, 17, 7),
        constant(17, 40, 7, 'N', " "),
        constant(18, 1, 12, 'B', "Turnovers"),  // 55
        input(18, 17, 7),
        constant(18, 40, 7, 'N', " "),
        constant(19, 1, 15, 'B', "Total Rebounds"),
        constant(19, 18, 5, 'N', " "),
        constant(19, 40, 7, 'N', " "),  // 60
        constant(20, 1, 12, 'B', "Total Points"),
        constant(20, 18, 5, 'N', " "),
        constant(20, 40, 7, 'N', " "),
        constant(21, 36, 8, 'B', "Comments"),
        input(22, 1, 80),  // 65
        constant(23, 1, 80, 'A', " "),
        constant(24, 1, 77, 'R', " "),
    };
}

// The 18 input areas, in the order they are read back.
struct InputArea {
    int entry;
    std::variant<TextField, NumberField> field;
};

constexpr InputArea kInputAreas[] = {
    {player_entry::LastName, TextField::LastName},
    {player_entry::FirstName, TextField::FirstName},
    {player_entry::Team, TextField::Team},
    {player_entry::Games, NumberField::Games},
    {player_entry::FTMade, NumberField::FTMade},
    {player_entry::FTAttempts, NumberField::FTAttempts},
    {player_entry::FGMade, NumberField::FGMade},
    {player_entry::FGAttempts, NumberField::FGAttempts},
    {player_entry::ThreeMade, NumberField::ThreeMade},
    {player_entry::ThreeAttempts, NumberField::ThreeAttempts},
    {player_entry::OffRebounds, NumberField::OffRebounds},
    {player_entry::Assists, NumberField::Assists},
    {player_entry::Blocks, NumberField::Blocks},
    {player_entry::Steals, NumberField::Steals},
    {player_entry::DefRebounds, NumberField::DefRebounds},
    {player_entry::Fouls, NumberField::Fouls},
    {player_entry::Turnovers, NumberField::Turnovers},
    {player_entry::Comments, TextField::Comments},
};

// Per-game entries beside a count of the record.
struct CountAverage {
    int countEntry;
    int averageEntry;
    NumberField field;
};

constexpr CountAverage kCountsWithAverages[] = {
    {player_entry::FTMade, player_entry::FTAverage, NumberField::FTMade},
    {player_entry::FGMade, player_entry::FGAverage, NumberField::FGMade},
    {player_entry::ThreeMade, player_entry::ThreeAverage, NumberField::ThreeMade},
    {player_entry::OffRebounds, player_entry::OffReboundsAverage, NumberField::OffRebounds},
    {player_entry::Assists, player_entry::AssistsAverage, NumberField::Assists},
    {player_entry::Blocks, player_entry::BlocksAverage, NumberField::Blocks},
    {player_entry::Steals, player_entry::StealsAverage, NumberField::Steals},
    {player_entry::DefRebounds, player_entry::DefReboundsAverage, NumberField::DefRebounds},
    {player_entry::Fouls, player_entry::FoulsAverage, NumberField::Fouls},
    {player_entry::Turnovers, player_entry::TurnoversAverage, NumberField::Turnovers},
};

// A shot category: attempts entry, points entry, ratio entry and points per made.
struct ShotCategory {
    int attemptsEntry;
    int pointsEntry;
    int ratioEntry;
    NumberField attempts;
    NumberField made;
    int pointsEach;
};

constexpr ShotCategory kShotCategories[] = {
    {player_entry::FTAttempts, player_entry::FTPoints, player_entry::FTPercent,
     NumberField::FTAttempts, NumberField::FTMade, kFreeThrowPoints},
    {player_entry::FGAttempts, player_entry::FGPoints, player_entry::FGPercent,
     NumberField::FGAttempts, NumberField::FGMade, kFieldGoalPoints},
    {player_entry::ThreeAttempts, player_entry::ThreePoints, player_entry::ThreePercent,
     NumberField::ThreeAttempts, NumberField::ThreeMade, kThreePointerPoints},
};

constexpr int kWholeWidth = 5;
constexpr int kRealWidth = 7;
constexpr int kAverageDecimals = 1;
constexpr int kRatioDecimals = 3;

}  // namespace

const ScreenTable& PlayerScreen::initialTable() {
    static const ScreenTable table = buildInitialTable();
    return table;
}

PlayerScreen::PlayerScreen(Screen& screen, const Clock& clock, Bsktcomm& comm)
    : screen_(screen),
      comm_(comm),
      table_(initialTable()),
      pass_(screen, clock, table_, player_entry::Message) {}

void PlayerScreen::RESETPLAYERSCREEN() {
    table_ = initialTable();
    record_ = {};
}

void PlayerScreen::DRAWPLAYERSCREEN(std::string_view title, std::string_view prompt,
                                    std::uint8_t cursorRow, std::uint8_t cursorColumn) {
    pass_.stampDateAndTime();
    table_.setText(player_entry::Title, title);
    table_.setText(player_entry::KeyPrompt, prompt);
    pass_.show(cursorRow, cursorColumn);
}

std::int32_t PlayerScreen::recordNumber(std::string_view idText) {
    return textToWholeNumber(idText).value_or(0);
}

std::optional<std::string> PlayerScreen::nextId(std::string_view idText) {
    const std::int32_t next = comm_.GETMAX().NextRecord();
    const std::int32_t candidate = recordNumber(idText) + 1;
    if (candidate >= next) return std::nullopt;
    return wholeNumberText(candidate, kWholeWidth);
}

void PlayerScreen::MAPRECORD(std::string_view idText) {
    // A record that the control record counts but the file does not hold fails too.
    record_ = comm_.readStoredRecord(recordNumber(idText), "BSKTMAPR");

    const PlayerRecord record(record_);
    auto whole = [](long value) { return wholeNumberText(value, kWholeWidth); };
    auto average = [&](std::int32_t count) {
        return realText(AVERAGE(record_, count), kAverageDecimals, kRealWidth);
    };
    // A computed value longer than its entry is shown in full: the entry widens into the
    // blank columns beside it, and stays wide until the form is reset, so that a shorter
    // value later blanks what a longer one left.
    auto computed = [&](int entry, const std::string& text) {
        ScreenField& field = table_.entry(entry);
        field.text = text;
        if (text.size() > field.width) field.width = static_cast<std::uint8_t>(text.size());
    };

    for (const InputArea& area : kInputAreas) {
        if (const auto* text = std::get_if<TextField>(&area.field)) {
            table_.setText(area.entry, record.text(*text));
        }
    }
    table_.setText(player_entry::Games, whole(record.number(NumberField::Games)));
    for (const CountAverage& item : kCountsWithAverages) {
        const std::int16_t count = record.number(item.field);
        table_.setText(item.countEntry, whole(count));
        computed(item.averageEntry, average(count));
    }
    for (const ShotCategory& shot : kShotCategories) {
        const std::int16_t attempts = record.number(shot.attempts);
        const std::int16_t made = record.number(shot.made);
        table_.setText(shot.attemptsEntry, whole(attempts));
        computed(shot.pointsEntry, whole(shotPoints(made, shot.pointsEach)));
        computed(shot.ratioEntry, realText(PERCENT(attempts, made), kRatioDecimals, kRealWidth));
    }
    // Sums in 32 bits: the stored counts reach 32767, their points and totals do not fit 16.
    const std::int32_t totalRebounds = TOTALREBOUNDS(record_);
    const std::int32_t totalPoints = TOTALPOINTS(record_);
    computed(player_entry::TotalRebounds, whole(totalRebounds));
    computed(player_entry::TotalReboundsAverage, average(totalRebounds));
    computed(player_entry::TotalPoints, whole(totalPoints));
    computed(player_entry::TotalPointsAverage, average(totalPoints));
}

void PlayerScreen::refuse(std::string_view message) {
    pass_.refuse(message);
}

std::string PlayerScreen::readArea(int entry) {
    const ScreenField& field = table_.entry(entry);
    return screen_.READFIELD(field.row, field.column, field.width - 2);
}

RecordBuffer PlayerScreen::READPLAYERSCREEN(RecordBuffer stored) {
    PlayerRecord record(stored);
    for (const InputArea& area : kInputAreas) {
        const std::string typed = readArea(area.entry);
        if (const auto* text = std::get_if<TextField>(&area.field)) {
            record.setText(*text, typed);
        } else {
            const NumberField number = std::get<NumberField>(area.field);
            record.setNumber(number,
                             textToWholeNumber(typed).value_or(bsk::recordNumber(record_, number)));
        }
    }
    return stored;
}

bool PlayerScreen::inputAreasBlank() {
    for (const InputArea& area : kInputAreas) {
        if (readArea(area.entry).find_first_not_of(' ') != std::string::npos) return false;
    }
    return true;
}

}  // namespace bsk
