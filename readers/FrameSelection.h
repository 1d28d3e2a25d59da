#pragma once
// Which structures of a file are measured: "all", "first", "last" or a list of 1-based numbers
// and ranges ("1-10,20").

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/StructureStream.h"

namespace kestrane {

struct FrameSelection {
    enum class Kind { All, First, Last, List };
    Kind Which = Kind::All;
    std::vector<std::pair<int, int>> Ranges;  // List: inclusive, 1-based, first <= last

    bool Contains(int frame) const;
    int HighestListed() const;  // List: the largest number named
};

// Parses a --frames value. Throws std::invalid_argument with the reason ("'0' is not a frame
// number: frames count from 1", "'5-2' is not a range: it ends before it starts").
FrameSelection ParseFrameSelection(std::string_view text);

// The structures of a stream that a selection keeps, in file order. For a list, a number beyond
// the file's last structure is a FileFormatError once the file's end shows it ("frame 60 is out of
// range: the file has 55 structures"), after the structures that are in range.
std::unique_ptr<StructureStream> SelectFrames(std::unique_ptr<StructureStream> stream,
                                              FrameSelection selection);

}  // namespace kestrane
