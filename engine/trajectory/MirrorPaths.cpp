#include "engine/trajectory/MirrorPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrane {

MirrorPath ReflectThrough(const TurnedView& view, std::span<const double> radius, double x,
                          double y) {
    const std::size_t count = radius.size();
    double px = x, py = y, pz = -INFINITY;
    double dx = 0.0, dy = 0.0, dz = 1.0;
    std::size_t last = count;  // the sphere just left, which it cannot meet at once
    for (int reflection = 0; reflection <= MostReflections; ++reflection) {
        // The first sphere along the path: p + t d meets sphere i where t is the smaller
        // root of t^2 + 2 t (d.w) + |w|^2 - R^2 = 0, w = p - c.
        double nearest = std::numeric_limits<double>::infinity();
        std::size_t hit = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (i == last) continue;
            double t;
            if (std::isinf(pz)) {
                // The incoming path along +Z: only its distance from the centre matters.
                const double ax = x - view.X[i], ay = y - view.Y[i];
                const double lateral = radius[i] * radius[i] - ax * ax - ay * ay;
                if (lateral <= 0.0) continue;
                t = view.Z[i] - std::sqrt(lateral);
            } else {
                const double wx = px - view.X[i], wy = py - view.Y[i], wz = pz - view.Z[i];
                const double along = dx * wx + dy * wy + dz * wz;
                if (along >= 0.0) continue;  // moving away from its centre
                const double disc =
                    along * along - (wx * wx + wy * wy + wz * wz - radius[i] * radius[i]);
                if (disc <= 0.0) continue;
                t = -along - std::sqrt(disc);
                if (t <= 0.0) continue;
            }
            if (t < nearest) {
                nearest = t;
                hit = i;
            }
        }
        if (hit == count) return {dz, true};
        if (std::isinf(pz)) {
            pz = nearest;
        } else {
            px += nearest * dx;
            py += nearest * dy;
            pz += nearest * dz;
        }
        // Mirror reflection about the normal at the point met.
        const double nx = (px - view.X[hit]) / radius[hit];
        const double ny = (py - view.Y[hit]) / radius[hit];
        const double nz = (pz - view.Z[hit]) / radius[hit];
        const double dn = dx * nx + dy * ny + dz * nz;
        dx -= 2.0 * dn * nx;
        dy -= 2.0 * dn * ny;
        dz -= 2.0 * dn * nz;
        last = hit;
        // A particle caught in a cavity between spheres reflects many times, and the rounding of
        // each meeting point would let |d| run away (the roots assume |d| = 1): put it back.
        const double length2 = dx * dx + dy * dy + dz * dz;
        if (std::fabs(length2 - 1.0) > 1e-12) {
            const double length = std::sqrt(length2);
            dx /= length;
            dy /= length;
            dz /= length;
        }
    }
    return {dz, false};
}

LatticeTransfer TransferOverShadow(const TurnedView& view, std::span<const double> radius,
                                   const ShadowCells& shadow, FibonacciLattice lattice,
                                   double shiftX, double shiftY) {
    if (radius.empty() || shadow.Count() == 0) return {};
    const double cells = static_cast<double>(shadow.Count());
    LatticeTransfer result;
    double transfer = 0.0;
    for (int k = 0; k < lattice.Points; ++k) {
        double u = static_cast<double>(k) / lattice.Points + shiftX;
        double v =
            static_cast<double>((k * lattice.Generator) % lattice.Points) / lattice.Points + shiftY;
        u -= std::floor(u);
        v -= std::floor(v);
        // u picks the cell and, by what is left of it, the place across; v the place up.
        const double along = u * cells;
        double x, y;
        shadow.PointAt(u, along - std::floor(along), v, x, y);
        const MirrorPath path = ReflectThrough(view, radius, x, y);
        transfer += 1.0 - path.CosDeflection;
        result.Incomplete += !path.Completed;
    }
    result.CrossSection = shadow.Area() * transfer / lattice.Points;
    return result;
}

}  // namespace kestrane
