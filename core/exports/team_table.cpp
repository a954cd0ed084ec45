/*
 * Renders a list of teams with their player counts in one of three formats, keeping the order of
 * the list. teamTable builds CSV and JSON itself and hands the remaining format to teamTextTable;
 * all three take the name from teamText.
 */
#include "core/exports/team_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "core/exports/player_export.h"

namespace bsk {

namespace {

// Stands in for an empty name in the text table only; CSV and JSON carry the empty text.
constexpr std::string_view kNoTeam = "(no team)";

std::string teamTextTable(const std::vector<TeamCount>& teams) {
    std::vector<std::pair<std::string, std::string>> rows{{"Team", "Players"}};
    for (const TeamCount& team : teams) {
        const std::string name = teamText(team.team);
        rows.emplace_back(name.empty() ? std::string(kNoTeam) : name, std::to_string(team.players));
    }
    // Widths are measured over all rows, the heading included, before a line is written, so the
    // padding below cannot go under zero.
    std::size_t nameWidth = 0;
    std::size_t countWidth = 0;
    for (const auto& [name, count] : rows) {
        nameWidth = std::max(nameWidth, utf8::codePointCount(name));
        countWidth = std::max(countWidth, count.size());
    }
    std::string table;
    for (const auto& [name, count] : rows) {
        table += name;
        // One run of blanks pads the name and right-aligns the count: with both widths 7, "Hawks"
        // and "12" get 7 - 5 + 2 + 7 - 2 = 9 blanks.
        table.append(nameWidth - utf8::codePointCount(name) + 2 + countWidth - count.size(), ' ');
        table += count + "\n";
    }
    return table;
}

}  // namespace

std::string teamTable(const std::vector<TeamCount>& teams, TeamTableFormat format) {
    if (format == TeamTableFormat::Csv) {
        std::string csv = "team,players\r\n";
        for (const TeamCount& team : teams) {
            appendCsvField(csv, teamText(team.team));
            csv += "," + std::to_string(team.players) + "\r\n";
        }
        return csv;
    }
    if (format == TeamTableFormat::Json) {
        // As the export gives its rows: one object a line.
        std::string json = "[";
        for (const TeamCount& team : teams) {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            object["team"] = teamText(team.team);
            object["players"] = team.players;
            // A size of 1 means that only the bracket is there, so the first object gets no comma
            // before it.
            json += (json.size() == 1 ? "\n" : ",\n") + object.dump();
        }
        return json + (teams.empty() ? "]\n" : "\n]\n");
    }
    return teamTextTable(teams);
}

}  // namespace bsk
