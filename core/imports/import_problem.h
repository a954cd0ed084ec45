#pragma once
// A reason an import is refused, with the line of the CSV file it is about.

#include <cstddef>
#include <ostream>
#include <string>

namespace bsk {

// The problems of a refused import that are listed; the others are counted.
inline constexpr std::size_t kMaxListedProblems = 20;

struct ImportProblem {
    int line = 0;  // 1 is the header line
    std::string reason;
    bool operator==(const ImportProblem&) const = default;
};

// For test failure messages.
inline void PrintTo(const ImportProblem& problem, std::ostream* out) {
    *out << problem.line << ": " << problem.reason;
}

}  // namespace bsk
