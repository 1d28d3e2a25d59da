/*
 * Turns the files of a request into items pulled one at a time, opening a file only when its turn
 * comes. The state is file_, fileOpen_ and stream_: a null stream_ with fileOpen_ set means the
 * current file is finished and still owes its end item. A failure drops the stream but leaves
 * file_ alone, so a file that breaks after two structures gives structure, structure, failure,
 * end.
 */
#include "run/StructureItems.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

#include "readers/FileText.h"

namespace kestrane {

namespace {

// Structures already read, handed out in turn.
class HeldStructures final : public StructureStream {
  public:
    explicit HeldStructures(std::vector<Structure> structures)
        : structures_(std::move(structures)) {}
    std::optional<Structure> Next() override {
        // The position stays at the size, so further calls keep returning none.
        if (next_ == structures_.size()) return std::nullopt;
        return std::move(structures_[next_++]);
    }

  private:
    std::vector<Structure> structures_;
    std::size_t next_ = 0;
};

StructureItem Failed(int file, std::string message) {
    StructureItem item;
    item.What = StructureItem::Kind::FileFailure;
    item.File = file;
    item.Failure = std::move(message);
    return item;
}

}  // namespace

// Only a reference is kept, so the request must outlive this object.
StructureItems::StructureItems(const SigmaRequest& request) : request_(request) {}

StructureItems::~StructureItems() = default;

void StructureItems::OpenFile() {
    const std::string& path = request_.Files[file_];
    // Set before anything can throw: a file that fails to open then still gets its end item, and
    // Next() moves on instead of trying it again forever.
    fileOpen_ = true;
    std::unique_ptr<StructureStream> stream =
        OpenStructures(path, StructureOptionsFor(request_, path));
    // Selection comes before the count below, so a file of several structures passes with a log
    // when the chosen frames leave one.
    if (request_.Frames) stream = SelectFrames(std::move(stream), *request_.Frames);
    if (!request_.LogPath.empty()) {
        // One orientation log belongs to one structure: a file of several is refused before any
        // of them is measured, rather than leaving the log of whichever finished last.
        std::vector<Structure> all = ReadAllStructures(*stream);
        if (all.size() > 1)
            throw std::runtime_error("--log: the file has " + std::to_string(all.size()) +
                                     " structures; choose one with --frames");
        // Reading everything has used up the stream, so the structures are handed out again from
        // memory.
        stream = std::make_unique<HeldStructures>(std::move(all));
    }
    stream_ = std::move(stream);
}

std::optional<StructureItem> StructureItems::Next() {
    while (file_ < static_cast<int>(request_.Files.size())) {
        if (!stream_) {
            if (fileOpen_) {
                // The file's stream has ended or failed: its end closes it.
                StructureItem end;
                end.What = StructureItem::Kind::FileEnd;
                end.File = file_++;
                fileOpen_ = false;
                return end;
            }
            try {
                OpenFile();
            } catch (const std::bad_alloc&) {
                return Failed(file_, OutOfMemoryMessage);
            } catch (const std::exception& error) {
                return Failed(file_, error.what());
            }
        }
        try {
            std::optional<Structure> next = stream_->Next();
            if (next) {
                StructureItem item;
                item.File = file_;
                item.Data = std::move(*next);
                return item;
            }
            // An ended stream returns nothing itself; the loop's next pass finds stream_ null and
            // gives the end item.
            stream_.reset();
        } catch (const std::bad_alloc&) {
            stream_.reset();
            return Failed(file_, OutOfMemoryMessage);
        } catch (const std::exception& error) {
            stream_.reset();
            return Failed(file_, error.what());
        }
    }
    return std::nullopt;
}

}  // namespace kestrane
