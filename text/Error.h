#pragma once
// The base of every failure a user can cause: a file that does not read, a value refused, a
// structure that cannot be measured. A front end catches this one type at its edge; where the
// failure lies travels with it (as far as the code that raised it knows), so that no front end
// has to take a message apart to find the file, the line or the frame.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kestrane {

// Where a failure lies; each part is empty when unknown.
struct ErrorPlace {
    std::string File;               // the path, as the user gave it
    std::optional<long long> Line;  // the line of the file, from 1
    std::optional<int> Frame;       // the structure's place in its file, from 1
};

// Its message is the text the user sees, without the place (a front end adds that as it says it).
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, ErrorPlace place = {})
        : std::runtime_error(message), place_(std::move(place)) {}
    explicit Error(const char* message) : Error(std::string(message)) {}

    const ErrorPlace& Place() const { return place_; }

  private:
    ErrorPlace place_;
};

}  // namespace kestrane
