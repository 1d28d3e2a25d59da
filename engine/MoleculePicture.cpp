#include "engine/MoleculePicture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr double NoDepth = 1e11;
constexpr double FarthestDepth = -1000.0;
constexpr double NearestDepth = 1000.0;

// Nearest integer, halves to even. A value no int can hold gives the integer-indefinite value
// that the processor's conversion stores.
int RoundToPixel(long double value) {
    const long double rounded = std::nearbyint(value);
    if (rounded >= static_cast<long double>(INT_MIN) &&
        rounded <= static_cast<long double>(INT_MAX))
        return static_cast<int>(rounded);
    return INT_MIN;
}

}  // namespace

PictureValues ComputePictureValues(int pictureWidth, double frameWidth, int radiusSliderPosition) {
    PictureValues values;
    values.PixelsPerAngstrom =
        static_cast<double>(static_cast<long double>(pictureWidth) / frameWidth);
    values.PictureCentre = static_cast<double>(static_cast<long double>(pictureWidth) / 2);
    values.RadiusScale = static_cast<double>(static_cast<long double>(radiusSliderPosition) / 100);
    return values;
}

std::string ScaleText(double frameWidth, char decimalSeparator) {
    return "Width of image = " + FormatFixed(frameWidth, 2, decimalSeparator) + " Angstroms";
}

double NextDepthAbove(std::span<const double> depths, double threshold) {
    double best = NoDepth;
    for (const double depth : depths)
        if (depth < best && depth > threshold) best = depth;
    return best;
}

std::vector<DiscRect> DiscsFarToNear(const TurnedMolecule& molecule, const PictureValues& values) {
    const std::size_t count =
        std::min({molecule.RotatedX.size(), molecule.RotatedY.size(), molecule.RotatedZ.size(),
                  molecule.CollisionRadius.size(), molecule.AtomColor.size()});
    const std::span<const double> depths = molecule.RotatedZ.first(count);
    const long double centre = values.PictureCentre, scale = values.PixelsPerAngstrom;
    const auto pixel = [&](double position, double offset) {
        return RoundToPixel(centre + scale * (static_cast<long double>(position) + offset));
    };

    std::vector<DiscRect> discs;
    const auto paint = [&](std::size_t i) {
        const double rho = static_cast<double>(
            static_cast<long double>(molecule.CollisionRadius[i]) * values.RadiusScale);
        const double x = molecule.RotatedX[i], y = molecule.RotatedY[i];
        discs.push_back(
            {molecule.AtomColor[i], pixel(x, -rho), pixel(y, -rho), pixel(x, rho), pixel(y, rho)});
    };

    // The levels that repeated NextDepthAbove searches visit, found by one sort instead: a search
    // per level costs atoms squared, which a protein turns into seconds per picture.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i)
        if (depths[i] > FarthestDepth && depths[i] < NoDepth) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depths[a] < depths[b]; });
    if (order.empty()) {
        // The first level is then the no-depth value itself, painted before the limit is tested.
        for (std::size_t i = 0; i < count; ++i)
            if (depths[i] == NoDepth) paint(i);
        return discs;
    }
    // The first level is painted whatever its depth; the later ones up to the nearest limit.
    const double firstLevel = depths[order.front()];
    for (const std::size_t i : order) {
        if (depths[i] != firstLevel && depths[i] > NearestDepth) break;
        paint(i);
    }
    return discs;
}

}  // namespace kestrane
