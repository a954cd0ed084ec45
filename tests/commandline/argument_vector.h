#pragma once
// argv as main has it, for the command line's parser: the program's name, then the words.

#include <string>
#include <vector>

namespace bsk::test {

class ArgumentVector {
  public:
    explicit ArgumentVector(std::vector<std::string> words) : words_(std::move(words)) {
        pointers_.push_back("bsktball");
        for (const std::string& word : words_) pointers_.push_back(word.c_str());
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int argc() const { return static_cast<int>(pointers_.size()); }
    const char* const* argv() const { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<const char*> pointers_;
};

}  // namespace bsk::test
