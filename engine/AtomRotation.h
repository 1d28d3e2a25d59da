#pragma once
// Turning the molecule: about the x axis by Alpha, then about the new y axis by Beta, through the
// polar angle of each coordinate pair, with every intermediate rounded to double.

#include <span>
#include <vector>

namespace kestrane {

// The angle of the point (z, y) in the (z, y) plane: sign(y) * pi/2 on z = 0, arctan(y/z) for
// z > 0, arctan(y/z) + pi otherwise.
double PolarAngle(double z, double y);

// slider * 2pi/360 + index * pi/angleSteps, index counting from 0.
double OrientationAngle(int sliderDegrees, int index, int angleSteps);

struct TurnedAtoms {
    std::vector<double> X, Y, Z;  // Z grows towards the viewer
};

// Turns atoms 0..x.size()-1 (y and z at least as long); out is resized to match.
void TurnAtoms(std::span<const double> x, std::span<const double> y, std::span<const double> z,
               double alpha, double beta, TurnedAtoms& out);

}  // namespace kestrane
