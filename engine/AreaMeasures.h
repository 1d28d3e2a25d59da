#pragma once
// The two ways of measuring a projected area: counting the points of the program's grid that
// the discs cover, and the exact area of the union of the discs.

#include <memory>
#include <span>
#include <string_view>

#include "engine/ProjectionGrid.h"

namespace kestrane {

enum class AreaKind {
    Grid,   // covered grid points times the cell area, as the original measures
    Exact,  // the area of the union of the discs, from their uncovered arcs
};

std::string_view AreaKindName(AreaKind kind);

// The discs of one turned orientation in the plane of projection.
struct ProjectedDiscs {
    std::span<const double> X, Y;      // X along the picture's width, Y along its height
    std::span<const double> Radius;    // magnitudes, for the exact area
    std::span<const double> RadiusSq;  // the grid's hit test
};

// Workspace of one thread.
class AreaMeasure {
  public:
    virtual ~AreaMeasure() = default;
    virtual double Area(const ProjectedDiscs& discs) = 0;
};

// The grid measure samples `grid` about the origin; the exact one ignores it.
std::unique_ptr<AreaMeasure> MakeAreaMeasure(AreaKind kind, const ProjectionGrid& grid);

}  // namespace kestrane
