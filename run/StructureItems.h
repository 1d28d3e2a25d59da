#pragma once
// The work of a request as one sequence in output order: each structure of each file, a file's
// failure where it happens, and the end of each file (where its ensemble summary goes). The
// sequence is the same on every run and every process, which is what lets the MPI program deal it
// out and still print what kestrane-cli prints.

#include <memory>
#include <optional>
#include <string>

#include "readers/StructureStream.h"
#include "run/SigmaRequest.h"

namespace kestrane {

struct StructureItem {
    enum class Kind {
        Structure,    // Data is one structure to measure
        FileFailure,  // Failure: the file, or the rest of it, could not be read
        FileEnd,      // the file's last item
    };
    Kind What = Kind::Structure;
    int File = 0;  // index into the request's files
    Structure Data;
    std::string Failure;
};

class StructureItems {
  public:
    explicit StructureItems(const SigmaRequest& request);
    StructureItems(const StructureItems&) = delete;
    StructureItems& operator=(const StructureItems&) = delete;
    ~StructureItems();

    // The next item, or none after the last file's end. Never throws for a file's faults.
    std::optional<StructureItem> Next();

  private:
    void OpenFile();

    const SigmaRequest& request_;
    int file_ = 0;
    std::unique_ptr<StructureStream> stream_;
    bool fileOpen_ = false;
};

}  // namespace kestrane
