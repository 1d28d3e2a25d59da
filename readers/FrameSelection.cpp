/*
 * Parses a selection of structures and applies it to a stream as the stream is read.
 * ParseFrameSelection turns the text into a kind and, for a list, inclusive ranges; SelectFrames
 * wraps the source in a SelectedStream, which takes ownership of it. Each call of Next pulls from
 * the source only as far as the kind requires, and the running count of structures pulled serves
 * as the frame number that a list is checked against.
 */
#include "readers/FrameSelection.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "readers/FileFormatError.h"

namespace kestrane {

namespace {

// Converts one number of a list; item is the whole entry, such as "5-x", so that the message
// quotes what the user wrote and not just the half that failed.
int FrameNumber(std::string_view text, std::string_view item) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse
    // "3x"; a number too large for an int arrives as an error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("'" + std::string(item) +
                                    "' is not a frame number or a range such as 1-10");
    // Catches 0, and also the "-3" that remains when "5--3" is split at its first dash.
    if (value < 1)
        throw std::invalid_argument("'" + std::string(item) +
                                    "' is not a frame number: frames count from 1");
    return value;
}

class SelectedStream final : public StructureStream {
  public:
    SelectedStream(std::unique_ptr<StructureStream> stream, FrameSelection selection)
        : stream_(std::move(stream)), selection_(std::move(selection)) {}

    std::optional<Structure> Next() override {
        using Kind = FrameSelection::Kind;
        if (done_) return std::nullopt;
        switch (selection_.Which) {
            case Kind::All:
                return Pass(stream_->Next());
            case Kind::First: {
                done_ = true;
                return Pass(stream_->Next());
            }
            case Kind::Last: {
                // Set before reading, so that a further call ends the stream instead of searching
                // again.
                done_ = true;
                std::optional<Structure> last;
                while (std::optional<Structure> next = stream_->Next()) {
                    ++count_;
                    last = std::move(next);
                }
                return last;
            }
            case Kind::List:
                break;
        }
        // Frames come out in file order and once each, however the list is written: "20,1-3,2"
        // gives 1, 2, 3, 20. Nothing beyond the highest number is read.
        const int highest = selection_.HighestListed();
        while (count_ < highest) {
            std::optional<Structure> next = stream_->Next();
            if (!next) {
                // A caller that catches the error and calls again gets the end of the stream, not
                // a second error.
                done_ = true;
                FailFormat("frame " + std::to_string(highest) + " is out of range: the file has " +
                           std::to_string(count_) + (count_ == 1 ? " structure" : " structures"));
            }
            ++count_;
            if (selection_.Contains(count_)) return next;
        }
        done_ = true;
        return std::nullopt;
    }

  private:
    std::optional<Structure> Pass(std::optional<Structure> next) {
        if (next) ++count_;
        return next;
    }

    std::unique_ptr<StructureStream> stream_;
    FrameSelection selection_;
    int count_ = 0;
    bool done_ = false;
};

}  // namespace

bool FrameSelection::Contains(int frame) const {
    return std::any_of(Ranges.begin(), Ranges.end(), [frame](const std::pair<int, int>& range) {
        return frame >= range.first && frame <= range.second;
    });
}

// Ranges may be in any order, so all of them are compared; 0 for no ranges, which makes a list
// selection end at once.
int FrameSelection::HighestListed() const {
    int highest = 0;
    for (const auto& range : Ranges) highest = std::max(highest, range.second);
    return highest;
}

FrameSelection ParseFrameSelection(std::string_view text) {
    FrameSelection selection;
    if (text == "all") return selection;
    if (text == "first") {
        selection.Which = FrameSelection::Kind::First;
        return selection;
    }
    if (text == "last") {
        selection.Which = FrameSelection::Kind::Last;
        return selection;
    }
    selection.Which = FrameSelection::Kind::List;
    if (text.empty())
        throw std::invalid_argument("expected all, first, last or a list such as 1-10,20");
    std::size_t start = 0;
    // The bound includes text.size() so that a trailing comma, as in "1,", yields an empty last
    // item and is refused. With no comma left, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            const int frame = FrameNumber(item, item);
            selection.Ranges.emplace_back(frame, frame);
        } else {
            const int first = FrameNumber(item.substr(0, dash), item);
            const int last = FrameNumber(item.substr(dash + 1), item);
            if (last < first)
                throw std::invalid_argument("'" + std::string(item) +
                                            "' is not a range: it ends before it starts");
            selection.Ranges.emplace_back(first, last);
        }
        start = comma + 1;
    }
    return selection;
}

std::unique_ptr<StructureStream> SelectFrames(std::unique_ptr<StructureStream> stream,
                                              FrameSelection selection) {
    return std::make_unique<SelectedStream>(std::move(stream), std::move(selection));
}

}  // namespace kestrane
