/*
 * Finds the separator of an import's header line and records which field holds each export column.
 * separatorOfHeader looks at the raw line; the split names then go to addName one by one, in
 * header order, because a field's position is simply the number of calls before it. Header names
 * and ignored names both pass through headerKey, so they compare in one form. Refusals come back
 * as message text, not exceptions.
 */
#include "core/imports/csv_header.h"

#include <algorithm>

#include "core/imports/printable_text.h"

namespace bsk {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string shown(std::string_view text) {
    return "\"" + printableText(text, 30) + "\"";
}

// A name as the option that would leave it out takes it: bare when it is one word, quoted
// otherwise.
std::string asArgument(std::string_view name) {
    const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9') || character == '_' || character == '-' ||
               character == '.';
    });
    return word ? std::string(name) : shown(name);
}

}  // namespace

std::string separatorName(char separator) {
    if (separator == '\t') return "tab";
    return "\"" + std::string(1, separator) + "\"";
}

std::string_view separatorWord(char separator) {
    return separator == '\t' ? "tab" : separator == ';' ? "semicolon" : "comma";
}

std::optional<char> separatorNamed(std::string_view name) {
    if (name == "," || name == "comma") return ',';
    if (name == ";" || name == "semicolon") return ';';
    if (name == "\t" || name == "tab") return '\t';
    return std::nullopt;
}

std::string separatorsInHeader(std::string_view line) {
    // One flag for each separator, so the result follows kSeparators and not the line: a;b,c;d
    // gives comma, then semicolon. In "a,b";c the comma is quoted and only the semicolon counts.
    std::array<bool, kSeparators.size()> found{};
    bool quoted = false;
    for (const char character : line) {
        if (character == '"') {
            quoted = !quoted;  // a doubled quote inside quotes turns it off and on again
        } else if (!quoted) {
            const std::size_t at = kSeparators.find(character);
            if (at != std::string_view::npos) found[at] = true;
        }
    }
    std::string separators;
    for (std::size_t at = 0; at < found.size(); ++at) {
        if (found[at]) separators.push_back(kSeparators[at]);
    }
    return separators;
}

std::optional<char> separatorOfHeader(std::string_view line, std::string& problem) {
    const std::string found = separatorsInHeader(line);
    if (found.empty()) return ',';
    if (found.size() == 1) return found.front();
    problem = "the header line holds more than one separator (";
    for (std::size_t at = 0; at < found.size(); ++at) {
        // Nothing before the first name, "and" before the last, commas between: three separators
        // read as ",", ";" and tab.
        problem += (at == 0                  ? ""
                    : at + 1 == found.size() ? " and "
                                             : ", ") +
                   separatorName(found[at]);
    }
    problem += "); --separator names the one between the columns";
    return std::nullopt;
}

std::string headerKey(std::string_view name) {
    const std::size_t first = name.find_first_not_of(kBlanks);
    // A name of blanks alone gives an empty key, which addName records as an unnamed field.
    if (first == std::string_view::npos) return {};
    name = name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
    std::string key(name);
    // Characters are replaced one for one, so two blanks inside a name become two underscores. A
    // tab inside and bytes outside ASCII stay as they are.
    for (char& character : key) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        } else if (character == ' ' || character == '-') {
            character = '_';
        }
    }
    return key;
}

ImportHeader::ImportHeader(const std::vector<std::string>& ignored, std::optional<char> separator)
    : givenSeparator_(separator) {
    // 0 is a valid field, so absence needs a value of its own; has() relies on it being negative.
    index_.fill(-1);
    for (const std::string& name : ignored) ignored_.push_back(headerKey(name));
}

std::optional<std::string> ImportHeader::addName(std::string_view name) {
    // Counted before any return, so ignored and unnamed names keep their place: with the second of
    // three names ignored, the third is still field 2.
    const std::size_t field = fields_++;
    const std::string key = headerKey(name);
    // Comes before the lookup and the duplicate test, so --ignore can also leave out an export
    // column or one that appears twice.
    if (std::find(ignored_.begin(), ignored_.end(), key) != ignored_.end()) return std::nullopt;
    if (key.empty()) {
        unnamed_.push_back(field);
        return std::nullopt;
    }
    const std::optional<ExportColumn> column = exportColumnNamed(key);
    if (!column) {
        // A header read with the wrong separator given is one name holding the others.
        for (const char separator : kSeparators) {
            // With a comma given, the header a;b arrives as one name, and the message suggests the
            // semicolon. Tabs can be found too, as headerKey keeps those inside a name.
            if (givenSeparator_ && separator != *givenSeparator_ &&
                key.find(separator) != std::string::npos) {
                return "unknown column " + shown(name) + ": the columns are separated by " +
                       separatorName(*givenSeparator_) + " here; --separator " +
                       std::string(separatorWord(separator)) + " reads them";
            }
        }
        return "unknown column " + shown(name) + " (not an export column; --ignore " +
               asArgument(name) + " leaves it out)";
    }
    int& slot = index_[static_cast<std::size_t>(*column)];
    // Spellings with the same key share a slot, so "Last Name" after last_name is refused and the
    // first keeps its place.
    if (slot >= 0) return "column " + shown(name) + " appears twice";
    slot = static_cast<int>(field);
    return std::nullopt;
}

}  // namespace bsk
