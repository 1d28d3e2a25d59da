#pragma once
// A file opened once and read in pieces, for a reader that streams it. Its failures are
// FileFormatErrors with the texts of ReadFailureMessage, as those of a file read whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace kestrane {

class InputFile {
  public:
    // Throws FileFormatError for a folder or a path that cannot be opened.
    explicit InputFile(const std::string& path);

    // The next bytes, at most capacity of them; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t capacity);

    // The rest of the file after text, which holds what was read so far; the whole may be at most
    // sizeLimit bytes.
    void ReadRest(std::string& text, std::uint64_t sizeLimit);

  private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

}  // namespace kestrane
