#pragma once
// What the tests hand to a process they start: its environment and the pointer arrays that
// posix_spawn takes.

#include <string>
#include <string_view>
#include <vector>

namespace bsk::e2e {

// Our environment without LC_ALL, the variables named in dropped and those that added sets,
// then LC_ALL=C.UTF-8 and the added entries ("NAME=value").
std::vector<std::string> childEnvironment(const std::vector<std::string_view>& dropped,
                                          const std::vector<std::string>& added = {});

// The texts' pointers, ended by a null pointer; valid while texts is unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts);

}  // namespace bsk::e2e
