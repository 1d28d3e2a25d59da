/*
 * Turns one item of the work into a record that keeps the item's file, frame and energy, so that a
 * structure that fails can still be placed in the output. Only structures are measured; file
 * failures and ends return early with no result.
 */
#include "run/StructureRecord.h"

#include <exception>
#include <new>

#include "run/RunErrors.h"

namespace kestrane {

SigmaRecord MeasureItem(const SigmaRequest& request, const RadiusSet& radii, StructureItem& item,
                        int threads, const ProgressCallback& progress) {
    SigmaRecord record;
    record.What = item.What;
    record.File = item.File;
    record.Frame = item.Data.Frame;
    record.EnergyHartree = item.Data.EnergyHartree;
    if (item.What == StructureItem::Kind::FileFailure) record.Failure = item.Failure;
    if (item.What != StructureItem::Kind::Structure) return record;
    try {
        record.Result = MeasureStructure(request, radii, request.Files[item.File], item.Data,
                                         std::max(1, threads), progress);
    } catch (const OutputFileError& error) {
        // Caught ahead of std::exception, its base, because only this type carries the path to
        // report.
        record.Failure = error.what();
        record.FailurePath = error.Path();
    } catch (const std::bad_alloc&) {
        record.Failure = "there is not enough memory to compute this structure";
    } catch (const std::exception& error) {
        // Refused structures, missing radii, and anything else one structure can raise.
        record.Failure = error.what();
    }
    return record;
}

}  // namespace kestrane
