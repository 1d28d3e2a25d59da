#pragma once
// What the picture of a turned molecule is made of: the scale, the painting order far to near,
// and the rectangle of every disc. The painting itself belongs to whoever shows it.

#include <span>
#include <string>
#include <vector>

#include "model/MoleculeState.h"

namespace kestrane {

struct PictureValues {
    double PixelsPerAngstrom = 0.0;  // picture width / FrameWidth
    double PictureCentre = 0.0;      // picture width / 2, used in both directions
    double RadiusScale = 0.0;        // "Radius" slider position / 100
};

// One turned orientation of the molecule, as the scan hands it to the picture.
struct TurnedMolecule {
    std::span<const double> RotatedX, RotatedY, RotatedZ;  // RotatedZ grows towards the viewer
    std::span<const double> CollisionRadius;
    std::span<const Color> AtomColor;
    double FrameWidth = 0.0;
};

struct DiscRect {
    Color Fill = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // bounding rectangle in pixels
};

PictureValues ComputePictureValues(int pictureWidth, double frameWidth, int radiusSliderPosition);

// "Width of image = 10.00 Angstroms".
std::string ScaleText(double frameWidth, char decimalSeparator);

// The smallest depth strictly between threshold and 1e11, or 1e11 when there is none.
double NextDepthAbove(std::span<const double> depths, double threshold);

// The discs in painting order: depth levels from above -1000 upwards, atoms of one level in index
// order; the first level is painted before the limit of 1000 is tested.
std::vector<DiscRect> DiscsFarToNear(const TurnedMolecule& molecule, const PictureValues& values);

}  // namespace kestrane
