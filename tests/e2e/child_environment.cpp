/*
 * Builds the environment block for a child by filtering our own variables and appending fixed
 * ones, and turns a list of strings into the null-ended array that exec-style calls expect.
 */
#include "child_environment.h"

#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace bsk::e2e {

std::vector<std::string> childEnvironment(const std::vector<std::string_view>& dropped,
                                          const std::vector<std::string>& added) {
    const auto isDropped = [&](std::string_view entry) {
        // An entry without "=" counts as a name as a whole, because find then gives npos and
        // substr takes everything.
        const std::string_view name = entry.substr(0, entry.find('='));
        return name == "LC_ALL" || std::ranges::find(dropped, name) != dropped.end() ||
               std::ranges::any_of(added, [name](std::string_view own) {
                   return own.substr(0, own.find('=')) == name;
               });
    };
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Entries are copied, so later changes to our environment do not reach the result.
        if (!isDropped(*entry)) result.emplace_back(*entry);
    }
    result.emplace_back("LC_ALL=C.UTF-8");
    result.insert(result.end(), added.begin(), added.end());
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace bsk::e2e
