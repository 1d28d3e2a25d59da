#include "engine/trajectory/IonTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace kestrane {

namespace {

// Boxes of at most this many atoms are not split further.
constexpr int LeafAtoms = 8;

bool IsExp6(const IonGasPotential& ion) { return ion.Form == PairForm::Exp6; }

void ClearAtoms(IonGasPotential& ion) {
    for (std::vector<double>* column :
         {&ion.X, &ion.Y, &ion.Z, &ion.FourEpsilon, &ion.Sigma6, &ion.Exp6Repulsion,
          &ion.Exp6Steepness, &ion.Exp6Dispersion, &ion.Charge})
        column->clear();
}

// Appends atoms [begin, end) of from to to, column by column.
void AppendAtoms(const IonGasPotential& from, std::size_t begin, std::size_t end,
                 IonGasPotential& to) {
    const auto append = [&](const std::vector<double>& source, std::vector<double>& target) {
        if (source.size() < end) return;  // a column the potential's form does not use
        target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(begin),
                      source.begin() + static_cast<std::ptrdiff_t>(end));
    };
    append(from.X, to.X);
    append(from.Y, to.Y);
    append(from.Z, to.Z);
    append(from.FourEpsilon, to.FourEpsilon);
    append(from.Sigma6, to.Sigma6);
    append(from.Charge, to.Charge);
    if (IsExp6(from)) {
        append(from.Exp6Repulsion, to.Exp6Repulsion);
        append(from.Exp6Steepness, to.Exp6Steepness);
        append(from.Exp6Dispersion, to.Exp6Dispersion);
    }
}

void CopyScalars(const IonGasPotential& from, IonGasPotential& to) {
    to.Form = from.Form;
    to.HalfPolarizability = from.HalfPolarizability;
    to.HalfBond = from.HalfBond;
    to.AtomCharge = from.AtomCharge;
    to.CentreCharge = from.CentreCharge;
    to.WeightEnergy = from.WeightEnergy;
}

// The scalar terms of the potential, with no atoms.
IonGasPotential EmptyLike(const IonGasPotential& ion) {
    IonGasPotential empty;
    CopyScalars(ion, empty);
    return empty;
}

// The coefficient c of the pair term's -c / r^6 tail.
double TailOf(const IonGasPotential& ion, std::size_t i) {
    return IsExp6(ion) ? ion.Exp6Dispersion[i] : ion.FourEpsilon[i] * ion.Sigma6[i];
}

}  // namespace

IonTree::IonTree(const IonGasPotential& ion) : ordered_(EmptyLike(ion)), pseudo_(EmptyLike(ion)) {
    if (ion.X.empty()) return;
    boxes_.push_back(Box{});
    boxes_[0].End = static_cast<int>(ion.X.size());
    std::vector<std::size_t> order(ion.X.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Breadth first, so that each box's children sit side by side.
    for (std::size_t next = 0; next < boxes_.size(); ++next) {
        Box box = boxes_[next];
        double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
        for (int a = box.Begin; a < box.End; ++a) {
            const std::size_t i = order[static_cast<std::size_t>(a)];
            const double p[3] = {ion.X[i], ion.Y[i], ion.Z[i]};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        }
        box.Cx = 0.5 * (low[0] + high[0]);
        box.Cy = 0.5 * (low[1] + high[1]);
        box.Cz = 0.5 * (low[2] + high[2]);
        for (int a = box.Begin; a < box.End; ++a) {
            const std::size_t i = order[static_cast<std::size_t>(a)];
            box.Radius =
                std::max(box.Radius, std::hypot(ion.X[i] - box.Cx, ion.Y[i] - box.Cy,
                                                ion.Z[i] - box.Cz));
        }
        const double extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
        if (box.End - box.Begin > LeafAtoms && extent > 1e-6) {
            // Split into the eight octants about the box's centre.
            const auto octant = [&](std::size_t i) {
                return (ion.X[i] > box.Cx ? 1 : 0) + (ion.Y[i] > box.Cy ? 2 : 0) +
                       (ion.Z[i] > box.Cz ? 4 : 0);
            };
            auto first = order.begin() + box.Begin, last = order.begin() + box.End;
            std::stable_sort(first, last, [&](std::size_t a, std::size_t b) {
                return octant(a) < octant(b);
            });
            box.FirstChild = static_cast<int>(boxes_.size());
            for (auto start = first; start != last;) {
                const int which = octant(*start);
                const auto stop = std::find_if(start, last, [&](std::size_t i) {
                    return octant(i) != which;
                });
                Box child;
                child.Begin = static_cast<int>(start - order.begin());
                child.End = static_cast<int>(stop - order.begin());
                boxes_.push_back(child);
                ++box.ChildCount;
                start = stop;
            }
        }
        boxes_[next] = box;
    }
    // The atoms box by box, so that a box's atoms are one run of each column.
    for (const std::size_t i : order) AppendAtoms(ion, i, i + 1, ordered_);
    for (Box& box : boxes_) AddPseudoAtoms(box);
}

void IonTree::AddPseudoAtoms(Box& box) {
    // Each group sits at its own weighted centre, where its dipole vanishes.
    struct Group {
        double Weight = 0, X = 0, Y = 0, Z = 0;
    };
    Group positive, negative, tail;
    const auto add = [](Group& group, double weight, std::size_t i, const IonGasPotential& ion) {
        group.Weight += weight;
        group.X += weight * ion.X[i];
        group.Y += weight * ion.Y[i];
        group.Z += weight * ion.Z[i];
    };
    for (int a = box.Begin; a < box.End; ++a) {
        const auto i = static_cast<std::size_t>(a);
        const double q = ordered_.Charge[i];
        if (q > 0) add(positive, q, i, ordered_);
        if (q < 0) add(negative, -q, i, ordered_);
        if (TailOf(ordered_, i) > 0) add(tail, TailOf(ordered_, i), i, ordered_);
    }
    box.PseudoBegin = static_cast<int>(pseudo_.X.size());
    const bool exp6 = IsExp6(ordered_);
    const bool lennardJonesColumns = ordered_.FourEpsilon.size() == ordered_.X.size();
    const auto push = [&](const Group& group, double charge, double tailCoefficient) {
        if (group.Weight <= 0) return;
        pseudo_.X.push_back(group.X / group.Weight);
        pseudo_.Y.push_back(group.Y / group.Weight);
        pseudo_.Z.push_back(group.Z / group.Weight);
        pseudo_.Charge.push_back(charge);
        // The tail as a Lennard-Jones term of sigma 1: c (r^-12 - r^-6), whose wall is below
        // 1e-6 of the tail beyond GroupCutoff; or an exp-6 term with no wall.
        if (lennardJonesColumns) {
            pseudo_.FourEpsilon.push_back(exp6 ? 0.0 : tailCoefficient);
            pseudo_.Sigma6.push_back(tailCoefficient > 0 ? 1.0 : 0.0);
        }
        if (exp6) {
            pseudo_.Exp6Repulsion.push_back(0.0);
            pseudo_.Exp6Steepness.push_back(0.0);
            pseudo_.Exp6Dispersion.push_back(tailCoefficient);
        }
    };
    push(positive, positive.Weight, 0.0);
    push(negative, -negative.Weight, 0.0);
    push(tail, 0.0, tail.Weight);
    box.PseudoEnd = static_cast<int>(pseudo_.X.size());
}

void IonTree::Gather(double x, double y, double z, double reach, IonGasPotential& near) const {
    std::vector<int> choice;
    Regather(x, y, z, reach, choice, near);
}

bool IonTree::Regather(double x, double y, double z, double reach, std::vector<int>& choice,
                       IonGasPotential& near) const {
    thread_local std::vector<int> fresh;
    fresh.clear();
    // A diatomic gas's sites reach past its centre.
    if (!boxes_.empty()) Choose(0, x, y, z, reach + ordered_.HalfBond, fresh);
    if (fresh == choice && !choice.empty()) return false;
    choice = fresh;
    // The columns keep their capacity from one step to the next.
    ClearAtoms(near);
    CopyScalars(ordered_, near);
    for (const int made : choice) {
        const Box& box = boxes_[static_cast<std::size_t>(made >= 0 ? made : ~made)];
        if (made >= 0)
            AppendAtoms(ordered_, static_cast<std::size_t>(box.Begin),
                        static_cast<std::size_t>(box.End), near);
        else
            AppendAtoms(pseudo_, static_cast<std::size_t>(box.PseudoBegin),
                        static_cast<std::size_t>(box.PseudoEnd), near);
    }
    return true;
}

void IonTree::Choose(int index, double x, double y, double z, double reach,
                     std::vector<int>& choice) const {
    const Box& box = boxes_[static_cast<std::size_t>(index)];
    const double distance = std::hypot(x - box.Cx, y - box.Cy, z - box.Cz) - reach;
    if (distance - box.Radius >= GroupCutoff && distance * GroupOpening >= box.Radius) {
        choice.push_back(~index);
    } else if (box.ChildCount == 0) {
        choice.push_back(index);
    } else {
        for (int child = box.FirstChild; child < box.FirstChild + box.ChildCount; ++child)
            Choose(child, x, y, z, reach, choice);
    }
}

}  // namespace kestrane
