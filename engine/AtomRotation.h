#pragma once
// Turning the molecule: about the x axis by Alpha, then about the new y axis by Beta, through the
// polar angle of each coordinate pair, with every intermediate rounded to double.

#include <cstdint>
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

// TurnAtoms for orientation after orientation, bit for bit, keeping what the next one shares with
// the last: the polar form of each (Z, Y) while the atoms stay the same, and the Alpha turn with
// the polar form of each (depth, X) while Alpha does too, as along a row of Beta. The atoms are
// compared by value on every call: a caller may refill the same storage with another molecule.
class AtomTurner {
  public:
    void Turn(std::span<const double> x, std::span<const double> y, std::span<const double> z,
              double alpha, double beta, TurnedAtoms& out);

  private:
    bool SameAtoms(std::span<const double> x, std::span<const double> y,
                   std::span<const double> z) const;

    std::vector<double> x_, y_, z_;       // the atoms the values below belong to
    std::vector<double> radius_, angle_;  // polar form of (Z, Y)
    // Y after the Alpha turn, and the polar form of (depth, X) after it.
    std::vector<double> turnedY_, radius2_, angle2_;
    std::uint64_t alphaBits_ = 0;
    bool alphaTurned_ = false;  // whether turnedY_, radius2_ and angle2_ hold alphaBits_' turn
};

}  // namespace kestrane
