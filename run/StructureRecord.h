#pragma once
// What became of one item of the work: a structure measured or failed, a file that failed, or a
// file's end. Front ends print or show records in the order of the work.

#include <optional>
#include <string>

#include "model/RadiusSet.h"
#include "run/MeasureStructure.h"
#include "run/StructureItems.h"

namespace kestrane {

struct SigmaRecord {
    StructureItem::Kind What = StructureItem::Kind::Structure;
    int File = 0;
    int Frame = 0;                        // a structure's place in its file
    std::optional<double> EnergyHartree;  // a structure's energy, measured or not
    std::optional<SigmaResult> Result;    // a structure measured
    std::string Failure;                  // a structure or a file that failed, and why
    std::string FailurePath;              // where the failure is reported, if not the input file

    bool operator==(const SigmaRecord&) const = default;
};

// Measures a structure item, or notes a file's failure or end; never throws: whatever one
// structure raises becomes its record's failure.
SigmaRecord MeasureItem(const SigmaRequest& request, const RadiusSet& radii, StructureItem& item,
                        int threads, const ProgressCallback& progress = {});

}  // namespace kestrane
