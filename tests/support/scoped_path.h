#pragma once
// PATH set to the given text for as long as the object lives (so that a test reaches only its
// own fake tools, never a real spooler).

#include <cstdlib>
#include <optional>
#include <string>

namespace bsk::test {

class ScopedPath {
  public:
    explicit ScopedPath(const std::string& path) {
        if (const char* previous = std::getenv("PATH")) previous_ = previous;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() {
        if (previous_) {
            ::setenv("PATH", previous_->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

  private:
    std::optional<std::string> previous_;
};

}  // namespace bsk::test
