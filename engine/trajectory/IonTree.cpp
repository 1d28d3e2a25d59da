/*
 * Stands in for a large ion's atom list with a shorter one that gives nearly the same potential
 * around a point. The constructor sorts the atoms into an octree of boxes, copies them box by box
 * into ordered_, then has AddPseudoAtoms condense each box into a few points in pseudo_. Gather
 * and Regather walk the tree through Choose, which takes a distant box as pseudo-atoms and opens a
 * near one, and copy the chosen runs into an ordinary IonGasPotential for the force sums. Boxes
 * hold index ranges into ordered_ and pseudo_, so neither may be reordered once built.
 */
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

bool IsExp6(const IonGasPotential& ion) {
    return ion.Form == PairForm::Exp6;
}

// Empties the columns of both pair forms, whichever is in use, and leaves the scalars as they
// were; Regather sets those with CopyScalars.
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

// Covers everything in the potential that is not a per-atom column. A scalar added to
// IonGasPotential has to be added here too, or gathered potentials would carry its default value.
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

// Value[k] belongs to the unit vector Vector[0..2][k]. The pairs come in no particular order of
// size.
struct PrincipalAxes {
    std::array<double, 3> Value{};
    std::array<std::array<double, 3>, 3> Vector{};  // columns
};

// The eigenvalues and eigenvectors of a symmetric 3x3 matrix, by cyclic Jacobi rotations.
PrincipalAxes PrincipalAxesOf(std::array<std::array<double, 3>, 3> a) {
    PrincipalAxes axes;
    for (int k = 0; k < 3; ++k) axes.Vector[k][k] = 1.0;
    for (int sweep = 0; sweep < 50; ++sweep) {
        // The test is relative to the diagonal, so it does not depend on the matrix's scale; the
        // 1e-300 lets an all-zero matrix stop at once.
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off < 1e-30 * (a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2]) + 1e-300)
            break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                // An entry that is already zero needs no rotation and would divide by zero in
                // theta.
                if (a[p][q] == 0.0) continue;
                // t is the smaller root of t^2 + 2 theta t - 1 = 0, the tangent of a turn of at
                // most 45 degrees that zeroes a[p][q]. With both diagonal entries 2 and a[p][q] =
                // 1, theta = 0 and t = 1, so c = s = 0.707 and the diagonal becomes 1 and 3.
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; ++k) {  // a <- a J
                    const double kp = a[k][p], kq = a[k][q];
                    a[k][p] = c * kp - s * kq;
                    a[k][q] = s * kp + c * kq;
                }
                for (int k = 0; k < 3; ++k) {  // a <- J^T a
                    const double pk = a[p][k], qk = a[q][k];
                    a[p][k] = c * pk - s * qk;
                    a[q][k] = s * pk + c * qk;
                }
                // The same column rotation applied to the identity gathers the product of all
                // turns, whose columns end as the eigenvectors.
                for (int k = 0; k < 3; ++k) {
                    const double kp = axes.Vector[k][p], kq = axes.Vector[k][q];
                    axes.Vector[k][p] = c * kp - s * kq;
                    axes.Vector[k][q] = s * kp + c * kq;
                }
            }
        }
    }
    for (int k = 0; k < 3; ++k) axes.Value[k] = a[k][k];
    return axes;
}

}  // namespace

// For an atomic gas both opening thresholds are equal, so Choose takes a far box as one point per
// group and never reaches the six-point form; only a molecule's gas can use it.
IonTree::IonTree(const IonGasPotential& ion)
    : ordered_(EmptyLike(ion)),
      pseudo_(EmptyLike(ion)),
      pointOpening_(ion.IsMolecule() ? PointOpening : GroupOpening) {
    // An ion without atoms leaves boxes_ empty, which Regather checks before it starts at box 0.
    if (ion.X.empty()) return;
    boxes_.push_back(Box{});
    boxes_[0].End = static_cast<int>(ion.X.size());
    std::vector<std::size_t> order(ion.X.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Breadth first, so that each box's children sit side by side.
    for (std::size_t next = 0; next < boxes_.size(); ++next) {
        // A copy, not a reference: adding children to boxes_ may move its storage. The finished
        // box is written back at the end of the turn.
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
        // The centre is the middle of the bounding box, not the mean of the atoms, so that a split
        // along the longest side always separates its two extreme atoms.
        box.Cx = 0.5 * (low[0] + high[0]);
        box.Cy = 0.5 * (low[1] + high[1]);
        box.Cz = 0.5 * (low[2] + high[2]);
        for (int a = box.Begin; a < box.End; ++a) {
            const std::size_t i = order[static_cast<std::size_t>(a)];
            box.Radius = std::max(
                box.Radius, std::hypot(ion.X[i] - box.Cx, ion.Y[i] - box.Cy, ion.Z[i] - box.Cz));
        }
        const double extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
        // The extent test ends the splitting of coinciding atoms, which would fall into one octant
        // again and again. Such a leaf may hold more than LeafAtoms.
        if (box.End - box.Begin > LeafAtoms && extent > 1e-6) {
            // Split into the eight octants about the box's centre.
            const auto octant = [&](std::size_t i) {
                // One bit per axis: an atom above the centre in x and z but not in y gets 1 + 4 =
                // 5. An atom exactly on the centre counts as below.
                return (ion.X[i] > box.Cx ? 1 : 0) + (ion.Y[i] > box.Cy ? 2 : 0) +
                       (ion.Z[i] > box.Cz ? 4 : 0);
            };
            auto first = order.begin() + box.Begin, last = order.begin() + box.End;
            // Only this box's own stretch of order is rearranged, so the ranges of its siblings
            // and ancestors still hold the same atoms.
            std::stable_sort(first, last,
                             [&](std::size_t a, std::size_t b) { return octant(a) < octant(b); });
            box.FirstChild = static_cast<int>(boxes_.size());
            // Each run of equal octant numbers becomes one child. Empty octants make none, and the
            // children's ranges together cover the parent's exactly.
            for (auto start = first; start != last;) {
                const int which = octant(*start);
                const auto stop =
                    std::find_if(start, last, [&](std::size_t i) { return octant(i) != which; });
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
    // This has to follow the filling of ordered_, since the boxes' ranges are positions in it.
    for (Box& box : boxes_) AddPseudoAtoms(box);
}

// Charges are grouped by sign because a mixed group could sum to zero, leaving no weighted centre
// to divide out. An atom may be in a charge group and in the tail group as well. Charge needs one
// entry per atom.
void IonTree::AddPseudoAtoms(Box& box) {
    struct Member {
        std::size_t Atom;
        double Weight;
    };
    std::vector<Member> positive, negative, tail;
    for (int a = box.Begin; a < box.End; ++a) {
        const auto i = static_cast<std::size_t>(a);
        const double q = ordered_.Charge[i];
        if (q > 0) positive.push_back({i, q});
        if (q < 0) negative.push_back({i, -q});
        if (TailOf(ordered_, i) > 0) tail.push_back({i, TailOf(ordered_, i)});
    }
    box.PseudoBegin = static_cast<int>(pseudo_.X.size());
    const bool exp6 = IsExp6(ordered_);
    // An exp-6 ion may still carry Lennard-Jones columns. The pseudo-atoms then need entries there
    // too, or the columns gathered from both sources would differ in length.
    const bool lennardJonesColumns = ordered_.FourEpsilon.size() == ordered_.X.size();
    const auto pushPoint = [&](const std::array<double, 3>& at, double charge,
                               double tailCoefficient) {
        pseudo_.X.push_back(at[0]);
        pseudo_.Y.push_back(at[1]);
        pseudo_.Z.push_back(at[2]);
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
    // A group as six equal points at its weighted centre +- sqrt(3 lambda) along each principal
    // axis of its spread: they have the group's total, centre (no dipole about it) and second
    // moments (its quadrupole), so that the error is of third order in radius / distance.
    const auto push = [&](const std::vector<Member>& group, double sign, bool isTail,
                          bool sixPoints) {
        if (group.empty()) return;
        double weight = 0.0;
        std::array<double, 3> centre{};
        for (const Member& m : group) {
            weight += m.Weight;
            centre[0] += m.Weight * ordered_.X[m.Atom];
            centre[1] += m.Weight * ordered_.Y[m.Atom];
            centre[2] += m.Weight * ordered_.Z[m.Atom];
        }
        for (double& c : centre) c /= weight;
        const double charge = isTail ? 0.0 : sign * weight;
        const double tailCoefficient = isTail ? weight : 0.0;
        // A single atom has no spread, so one point reproduces it. For larger groups the one-point
        // form keeps the total and the centre but drops the second moments.
        if (group.size() == 1 || !sixPoints) {
            pushPoint(centre, charge, tailCoefficient);
            return;
        }
        std::array<std::array<double, 3>, 3> spread{};
        for (const Member& m : group) {
            const double d[3] = {ordered_.X[m.Atom] - centre[0], ordered_.Y[m.Atom] - centre[1],
                                 ordered_.Z[m.Atom] - centre[2]};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) spread[r][c] += m.Weight * d[r] * d[c] / weight;
        }
        const PrincipalAxes axes = PrincipalAxesOf(spread);
        for (int k = 0; k < 3; ++k) {
            // Two of the six points lie on each axis with a sixth of the weight each, so their
            // second moment is 2/6 * 3 lambda = lambda. Equal charges at x = -1 and 1 have lambda
            // = 1: two points land at +-1.732, outside the pair, and four at the centre. Rounding
            // can leave a zero eigenvalue slightly negative, hence the max.
            const double offset = std::sqrt(3.0 * std::max(axes.Value[k], 0.0));
            for (const double side : {-offset, offset}) {
                std::array<double, 3> at = centre;
                for (int r = 0; r < 3; ++r) at[r] += side * axes.Vector[r][k];
                pushPoint(at, charge / 6.0, tailCoefficient / 6.0);
            }
        }
    };
    // The one-point forms are written first and the six-point forms after them, so PseudoSplit
    // divides the box's run in two: at most 3 points before it and at most 18 after.
    for (const bool sixPoints : {false, true}) {
        push(positive, 1.0, false, sixPoints);
        push(negative, -1.0, false, sixPoints);
        push(tail, 1.0, true, sixPoints);
        if (!sixPoints) box.PseudoSplit = static_cast<int>(pseudo_.X.size());
    }
    box.PseudoEnd = static_cast<int>(pseudo_.X.size());
}

// Starting from an empty choice, Regather cannot return early, so near is always filled.
void IonTree::Gather(double x, double y, double z, double reach, IonGasPotential& near) const {
    std::vector<int> choice;
    Regather(x, y, z, reach, choice, near);
}

// Returns false when near was left as it is. The caller must keep choice and near together from
// call to call, as an unchanged choice is taken to mean that near still holds its atoms.
bool IonTree::Regather(double x, double y, double z, double reach, std::vector<int>& choice,
                       IonGasPotential& near) const {
    // One buffer per thread, reused between calls, so concurrent calls on the same tree do not
    // share it.
    thread_local std::vector<int> fresh;
    fresh.clear();
    // A diatomic gas's sites reach past its centre.
    if (!boxes_.empty()) Choose(0, x, y, z, reach + ordered_.HalfBond, fresh);
    // An empty choice means nothing has been gathered yet, so even an ion without atoms gets its
    // columns cleared and its scalars set.
    if (fresh == choice && !choice.empty()) return false;
    choice = fresh;
    // The columns keep their capacity from one step to the next.
    ClearAtoms(near);
    CopyScalars(ordered_, near);
    for (const int made : choice) {
        // Each entry packs a box and its form: 23 is box 7 (23 / 3) in form 2 (23 % 3), its
        // six-point pseudo-atoms.
        const Box& box = boxes_[static_cast<std::size_t>(made / 3)];
        switch (made % 3) {
            case 0:
                AppendAtoms(ordered_, static_cast<std::size_t>(box.Begin),
                            static_cast<std::size_t>(box.End), near);
                break;
            case 1:
                AppendAtoms(pseudo_, static_cast<std::size_t>(box.PseudoBegin),
                            static_cast<std::size_t>(box.PseudoSplit), near);
                break;
            default:
                AppendAtoms(pseudo_, static_cast<std::size_t>(box.PseudoSplit),
                            static_cast<std::size_t>(box.PseudoEnd), near);
        }
    }
    return true;
}

void IonTree::Choose(int index, double x, double y, double z, double reach,
                     std::vector<int>& choice) const {
    const Box& box = boxes_[static_cast<std::size_t>(index)];
    // Measured from the nearest point of the ball of radius reach about (x, y, z), so the choice
    // holds for every position within that ball.
    const double distance = std::hypot(x - box.Cx, y - box.Cy, z - box.Cz) - reach;
    const bool beyond = distance - box.Radius >= GroupCutoff;
    const bool far = beyond && distance * GroupOpening >= box.Radius;
    // A leaf's few atoms have a small quadrupole: one point per group serves from where it is far.
    if ((far && box.ChildCount == 0) || (beyond && distance * pointOpening_ >= box.Radius)) {
        choice.push_back(3 * index + 1);
    } else if (far && box.PseudoEnd - box.PseudoSplit < box.End - box.Begin) {
        choice.push_back(3 * index + 2);
    } else if (far || box.ChildCount == 0) {
        // A far box of fewer atoms than pseudo-atoms is summed as it is.
        choice.push_back(3 * index);
    } else {
        // The children partition the box's atoms, so each atom enters the gathered potential
        // through exactly one chosen box.
        for (int child = box.FirstChild; child < box.FirstChild + box.ChildCount; ++child)
            Choose(child, x, y, z, reach, choice);
    }
}

}  // namespace kestrane
