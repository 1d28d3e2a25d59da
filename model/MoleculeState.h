#pragma once
// The one record of the loaded molecule and of the last cross-section scan. Plain data: the
// operations that write a field keep its rules. Per-atom vectors hold exactly AtomCount entries and
// are indexed from 0 (atom 1 of a file is entry 0).

#include <cstdint>
#include <string>
#include <vector>

namespace kestrane {

using Color = std::uint32_t;  // laid out 0x00BBGGRR: red in the low byte

// An atom whose element field names no element of the table: it keeps its place and coordinates
// but has radius 0 (only the gas radius is added to it), which the user is told.
struct UnknownAtom {
    int Number = 0;     // its place among the molecule's atoms, from 1
    std::string Token;  // its element field as the file writes it ("U", "X", "LP", "0")

    bool operator==(const UnknownAtom&) const = default;
};

struct MoleculeState {
    bool StopRequested = false;
    int AtomCount = 0;
    int OrientationCount = 0;
    int CompletedOrientations = 0;
    int GridSteps = 0;

    std::vector<int> AtomicNumber;
    std::vector<double> X, Y, Z;            // angstrom, exactly as read
    std::vector<double> CollisionRadius;    // VdwRadius + GasRadius, or a radius set's distance
    std::vector<double> CollisionRadiusSq;  // CollisionRadius^2, squared before rounding
    std::vector<double> VdwRadius;
    std::vector<Color> AtomColor;
    std::vector<UnknownAtom> UnknownAtoms;  // in the order of the atoms

    double GasRadius = 0.0;
    double FrameWidth = 0.0;
    // The point turned about: the file's origin, or the centre of the molecule's box when it does
    // not fit the frame about the origin.
    double FrameCentreX = 0.0, FrameCentreY = 0.0, FrameCentreZ = 0.0;
    double GridStep = 0.0;
    double OrientationSigma = 0.0;
    double CellArea = 0.0;
    double SigmaSum = 0.0;
    double MeanSigma = 0.0;
};

}  // namespace kestrane
