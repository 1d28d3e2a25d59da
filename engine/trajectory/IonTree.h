#pragma once
// The ion's atoms in a tree of boxes, so that a force evaluation need not sum over every atom: the
// atoms near the gas particle are summed exactly, and a box far from it counts as pseudo-atoms,
// Barnes-Hut style. Its positive charges, its negative ones and its pair terms' r^-6 tails are
// three groups; each is one point at its weighted centre (where its dipole vanishes) when the box
// is a leaf or very far, and otherwise six points on its principal axes that carry its second
// moments too (nitrogen's quadrupole feels the field's gradient, where one point errs most).
//
// Error budget. A box is grouped only when it lies beyond GroupCutoff of every point the particle
// reaches in the step, and beyond its own radius / GroupOpening (radius / PointOpening for one
// point per group, or a leaf). One point errs by about (radius / distance)^2 of the box's share,
// six by the cube; the pseudo-tails' r^-12 wall beyond GroupCutoff is below 1e-6 of the tail. For
// globules of 300 to 1200 atoms at a protein's density with the charge spread evenly (MOBCAL's
// `equal`), the grouped potential is within 2e-3 kT (300 K) of the full sum from the repulsive wall
// outward and its force within 1e-3 kT per angstrom in helium, within 5e-3 kT and 2e-3 kT per
// angstrom in nitrogen; with random partial charges of up to 0.5 e on every atom, within 0.1 kT
// (tests/core/engine_ion_tree_tests.cpp, on the gases as MakeIonGasPotential makes them).
// Where a box changes between summed and grouped the potential steps by that error; the
// integrator gives the step to the particle's speed, so that the energy is kept.

#include <vector>

#include "engine/trajectory/IonGasPotential.h"

namespace kestrane {

// Boxes nearer than this to the particle are summed atom by atom, angstrom.
inline constexpr double GroupCutoff = 9.0;
// A box is grouped only if its radius is below this fraction of its distance, as six points per
// group; as one point per group below PointOpening. An atom gas feels only |E|^2, whose error
// from one point is small enough at GroupOpening: there one point serves wherever a box is grouped.
inline constexpr double GroupOpening = 0.35;
inline constexpr double PointOpening = 0.25;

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
        // Its pseudo-atoms in pseudo_: one point per group, then six per group.
        int PseudoBegin = 0, PseudoSplit = 0, PseudoEnd = 0;
    };

    int Build(int begin, int end);
    void AddPseudoAtoms(Box& box);
    // Adds each box's choice to choice: 3 index if summed exactly, 3 index + 1 if grouped as one
    // point per group, 3 index + 2 as six.
    void Choose(int index, double x, double y, double z, double reach,
                std::vector<int>& choice) const;

    IonGasPotential ordered_;  // the ion's atoms, box by box
    IonGasPotential pseudo_;   // every box's pseudo-atoms
    std::vector<Box> boxes_;
    double pointOpening_;  // PointOpening for a diatomic gas, GroupOpening for an atom
};

}  // namespace kestrane
