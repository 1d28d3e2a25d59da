#pragma once
// The ion's atoms in a tree of boxes, so that a force evaluation need not sum over every atom: the
// atoms near the gas particle are summed exactly, and a box far from it counts as at most three
// pseudo-atoms (its positive charges at their centre of charge, its negative ones at theirs, and
// its pair terms' r^-6 tails at their centre), Barnes-Hut style.
//
// Error budget. A box is grouped only when it lies beyond GroupCutoff of every point the particle
// reaches in the step, and beyond its own radius / GroupOpening. Its grouped charges then err in the
// field by about (radius / distance)^2 of that box's share, its pair terms by about 5 s^2 / d^2 of
// its r^-6 tail (s^2 the tail's mean square spread), the r^-12 wall beyond GroupCutoff being below
// 1e-6 of that tail. For globules of 300 to 1200 atoms at a protein's density with the charge
// spread evenly (MOBCAL's `equal`), in helium and nitrogen, the grouped potential is within
// 2e-3 kT (300 K) of the full sum from the repulsive wall outward and its force within 1e-3 kT per
// angstrom; with random partial charges of up to 0.5 e on every atom, within 0.1 kT
// (tests/core/engine_ion_tree_tests.cpp). Where a box changes between summed and grouped the
// potential steps by that error; the integrator gives the step to the particle's speed, so that
// the energy is kept.

#include <vector>

#include "engine/trajectory/IonGasPotential.h"

namespace kestrane {

// Boxes nearer than this to the particle are summed atom by atom, angstrom.
inline constexpr double GroupCutoff = 9.0;
// A box is grouped only if its radius is below this fraction of its distance.
inline constexpr double GroupOpening = 0.35;

class IonTree {
  public:
    // The tree of the ion's atoms as they are now (build it again after turning the ion).
    explicit IonTree(const IonGasPotential& ion);

    // Fills near with the potential seen from anywhere within reach of (x, y, z): the nearby atoms
    // as they are and the far boxes as pseudo-atoms; near's scalar terms are the ion's.
    void Gather(double x, double y, double z, double reach, IonGasPotential& near) const;

    // Gather, which leaves near as it is and returns false when it would hold the same atoms and
    // boxes as last time (choice holds the choices of the last gather).
    bool Regather(double x, double y, double z, double reach, std::vector<int>& choice,
                  IonGasPotential& near) const;

  private:
    struct Box {
        double Cx = 0, Cy = 0, Cz = 0, Radius = 0;
        int FirstChild = -1, ChildCount = 0;  // no children: a leaf
        int Begin = 0, End = 0;               // its atoms in ordered_
        int PseudoBegin = 0, PseudoEnd = 0;   // its pseudo-atoms in pseudo_
    };

    int Build(int begin, int end);
    void AddPseudoAtoms(Box& box);
    // Adds each box's choice to choice: its index if summed exactly, ~index if grouped.
    void Choose(int index, double x, double y, double z, double reach,
                std::vector<int>& choice) const;

    IonGasPotential ordered_;  // the ion's atoms, box by box
    IonGasPotential pseudo_;   // every box's pseudo-atoms
    std::vector<Box> boxes_;
};

}  // namespace kestrane
