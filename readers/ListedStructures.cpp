/*
 * Wraps structures already formed in a StructureStream that hands them out in order, then raises
 * the stored failure, if any, and after that reports the end.
 */
#include "readers/ListedStructures.h"

#include <optional>
#include <utility>

namespace kestrane {
namespace {

class StructureList final : public StructureStream {
  public:
    StructureList(std::vector<Structure> structures, std::exception_ptr failure)
        : structures_(std::move(structures)), failure_(std::move(failure)) {}

    std::optional<Structure> Next() override {
        // Each structure is moved out, so the list can be walked only once.
        if (next_ < structures_.size()) return std::move(structures_[next_++]);
        // The exchange clears failure_ before throwing, so the failure is raised once and a later
        // call returns nullopt.
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        return std::nullopt;
    }

  private:
    std::vector<Structure> structures_;
    std::exception_ptr failure_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<StructureStream> ListedStructures(std::vector<Structure> structures,
                                                  std::exception_ptr failure) {
    return std::make_unique<StructureList>(std::move(structures), std::move(failure));
}

std::unique_ptr<StructureStream> OneStructure(FileAtoms atoms) {
    std::vector<Structure> structures(1);
    structures[0].Frame = 1;
    structures[0].Atoms = std::move(atoms);
    return ListedStructures(std::move(structures));
}

}  // namespace kestrane
