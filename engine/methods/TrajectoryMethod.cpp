// The trajectory method: the momentum-transfer cross-section of classical gas particles in the
// ion's Lennard-Jones and ion-induced-dipole potential, averaged over the thermal collision
// energies. Each orientation follows one particle per energy stratum, at an impact point drawn
// over the atoms' shadow or the disc that holds every deflection that counts.
//
// Each path has a hard-sphere twin: the same impact point reflected off spheres about the atoms,
// of the radii where their pair terms reach a share of the collision energy. The twin's deflection
// follows the path's closely, so the figure is (path - twin) + the twins' mean over a lattice of
// the atoms' shadow cells: the same expectation, a fraction of the variance (a control variate).

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

#include "engine/Methods.h"
#include "engine/trajectory/CollisionSampling.h"
#include "engine/trajectory/MirrorPaths.h"
#include "engine/trajectory/ShadowCells.h"
#include "engine/trajectory/Trajectory.h"

namespace kestrane {

namespace {

// Energy strata per orientation: each stratum holds an equal share of the Gamma(3) weight.
constexpr int EnergyStrata = TrajectoriesPerRotation;
// The share of impact points drawn evenly over the shadow of the atoms rather than the whole disc.
constexpr double ShadowShare = 0.5;
// The lattice of each energy's mean of the hard-sphere twins: over the shadow's cells, its error is
// small beside the paths' (the trajectory's spread is what remains).
constexpr FibonacciLattice TwinLattice{34, 21};
// The twins turn a particle where the pair term reaches this share of the collision energy: a
// glancing particle meets the wall with less than its whole energy along the normal, and a
// quarter made the twins follow the paths best (melittin, choline and ubiquitin in helium).
constexpr double TwinEnergyShare = 0.25;
// The shadow's discs reach this far past sigma: the attraction deflects glancing particles too.
constexpr double ShadowMargin = 0.5;
// A path whose total energy changed by more than this part of the collision energy is counted as
// failed (it is still counted in the figure: leaving it out would bias the mean).
constexpr double EnergyDriftLimit = 1e-3;
// Ions of more atoms than this group their far atoms (IonTree); in smaller ones every box is near
// the particle for most of its path, and the full sum is cheaper than gathering.
constexpr std::size_t GroupedAtoms = 64;

class TrajectoryMethod final : public OrientationMethod {
  public:
    explicit TrajectoryMethod(const MethodSetup& setup)
        : thermalEnergy_(BoltzmannEvPerKelvin * setup.Temperature),
          ion_(MakeIonGasPotential({setup.Atoms.X, setup.Atoms.Y, setup.Atoms.Z, setup.Atoms.Charge,
                                    setup.Atoms.Epsilon, setup.Atoms.Sigma},
                                   setup.BufferGas, setup.Temperature)) {
        const std::size_t count = setup.Atoms.Radius.size();
        for (std::size_t i = 0; i < count; ++i) {
            epsilon_.push_back(setup.Atoms.Epsilon[i]);
            // The exp-6 terms' R* is the well's position, 2^(1/6) sigma of a Lennard-Jones term.
            sigma_.push_back(setup.BufferGas.PairTerm == PairForm::Exp6
                                 ? setup.Atoms.Sigma[i] / LennardJonesWellOverSigma
                                 : setup.Atoms.Sigma[i]);
            // A diatomic gas's sites reach past its centre.
            shadowRadius_.push_back(setup.Atoms.Sigma[i] + ShadowMargin + ion_.HalfBond);
        }
        // Every turn of the centred ion has the same reach; it is taken once, from the unturned
        // atoms the potential was made of, so that it is the same in every workspace to the last
        // bit.
        reach_ = ReachOf(ion_);
    }

    double Measure(const TurnedView& view, RandomStream& random, const std::stop_token&) override {
        std::copy(view.X.begin(), view.X.end(), ion_.X.begin());
        std::copy(view.Y.begin(), view.Y.end(), ion_.Y.begin());
        std::copy(view.Z.begin(), view.Z.end(), ion_.Z.begin());
        ShadowDiscs(view);
        if (ion_.X.size() > GroupedAtoms) tree_.emplace(ion_);
        // A Latin square of energies and impact parameters: each energy stratum is paired with
        // an impact stratum of a random permutation, so that both are spread evenly.
        std::array<int, EnergyStrata> impactStratum;
        std::iota(impactStratum.begin(), impactStratum.end(), 0);
        for (int i = EnergyStrata - 1; i > 0; --i)
            std::swap(impactStratum[i], impactStratum[random.Next() % (i + 1)]);
        double sum = 0.0;
        for (int stratum = 0; stratum < EnergyStrata; ++stratum) {
            const double x = ReducedEnergyQuantile((stratum + random.Uniform()) / EnergyStrata);
            const double energy = x * thermalEnergy_;
            const double limit = ImpactLimit(reach_, energy);
            TwinRadii(energy);
            const double twinsMean = TransferOverShadow(view, twinRadius_, atomShadow_, TwinLattice,
                                                        random.Uniform(), random.Uniform())
                                         .CrossSection;
            const double start = StartDistance(reach_, energy, limit);
            const ImpactSampling around = ImpactSamplingFor(reach_, energy, limit);
            if (ion_.IsMolecule()) CaptureInShadow(view, around);
            // A mixture: evenly over the shadow's cells for ShadowShare of the points, the disc
            // about the whole molecule for the rest; the weight is one over the mixture's density.
            const double u = (impactStratum[stratum] + random.Uniform()) / EnergyStrata;
            double bx, by;
            if (u < ShadowShare) {
                const double v = random.Uniform();  // drawn before the next: in a fixed order
                Shadow().PointAt(u / ShadowShare, v, random.Uniform(), bx, by);
            } else {
                const double b = ImpactAt(around, (u - ShadowShare) / (1.0 - ShadowShare)).B;
                const double angle = 2.0 * std::numbers::pi * random.Uniform();
                bx = b * std::cos(angle);
                by = b * std::sin(angle);
            }
            const double density = ShadowShare * ShadowDensity(bx, by) +
                                   (1.0 - ShadowShare) * ImpactDensity(around, std::hypot(bx, by));
            TrajectoryLimits limits;
            limits.StartDistance = start;
            limits.ExitRadius = start;
            limits.IonRadius = reach_.Radius;
            const TrajectoryOutcome outcome =
                FlyPast(ion_, energy, bx, by, limits, tree_ ? &*tree_ : nullptr);
            ++tally_.Trajectories;
            if (!outcome.Completed || outcome.EnergyDrift > EnergyDriftLimit) ++tally_.Failed;
            tally_.WorstEnergyDrift = std::max(tally_.WorstEnergyDrift, outcome.EnergyDrift);
            const double twin = 1.0 - ReflectThrough(view, twinRadius_, bx, by).CosDeflection;
            sum += (1.0 - outcome.CosDeflection - twin) / density + twinsMean;
        }
        return sum / EnergyStrata;
    }

    ScatteringTally Tally() const override { return tally_; }

  private:
    // The twins' radii at collision energy E: where 4 eps ((s/r)^12 - (s/r)^6) = E / 4, plus a
    // diatomic gas's half length. Any radii keep the figure unbiased; these make the twins
    // deflect most like the paths.
    void TwinRadii(double energy) {
        twinRadius_.resize(sigma_.size());
        for (std::size_t i = 0; i < sigma_.size(); ++i) {
            twinRadius_[i] = 0.0;
            if (!(epsilon_[i] > 0.0)) continue;
            const double s6 = 0.5 * (1.0 + std::sqrt(1.0 + TwinEnergyShare * energy / epsilon_[i]));
            twinRadius_[i] = sigma_[i] / std::pow(s6, 1.0 / 6.0) + ion_.HalfBond;
        }
    }

    // The discs of radius sigma (and a margin) about the atoms as the incoming particles see
    // them, where nearly all of the momentum transfer happens, as the cells they touch. They hold
    // the twins' spheres too.
    void ShadowDiscs(const TurnedView& view) {
        atomShadow_.Cover(view.X, view.Y, shadowRadius_);
        shadowCentre_ = 0.0;
    }

    // In nitrogen slow particles are captured by the ion's attraction (its charges meet the
    // molecule's quadrupole) from well beyond the atoms' walls, and deflected widely: where the
    // capture disc reaches past the walls, the shadow takes it in too.
    void CaptureInShadow(const TurnedView& view, const ImpactSampling& around) {
        const double centre = around.Inner > reach_.ShortRange ? around.Inner : 0.0;
        if (centre == shadowCentre_) return;
        if (centre > 0.0) captureShadow_.Cover(view.X, view.Y, shadowRadius_, centre);
        shadowCentre_ = centre;
    }

    // The cells the impact points are drawn over: the atoms', with the capture disc where it
    // counts.
    const ShadowCells& Shadow() const { return shadowCentre_ > 0.0 ? captureShadow_ : atomShadow_; }

    // The shadow sampling's density at (x, y).
    double ShadowDensity(double x, double y) const {
        return Shadow().Holds(x, y) ? 1.0 / Shadow().Area() : 0.0;
    }

    double thermalEnergy_;
    std::vector<double> shadowRadius_;
    ShadowCells atomShadow_, captureShadow_;
    double shadowCentre_ = 0.0;            // the capture disc the shadow holds, 0 for none
    std::vector<double> epsilon_, sigma_;  // the pair terms
    std::vector<double> twinRadius_;       // the hard-sphere twins' radii at this energy
    IonGasPotential ion_;
    std::optional<IonTree> tree_;  // of the turned ion, for large ions
    InteractionReach reach_;
    ScatteringTally tally_;
};

}  // namespace

std::unique_ptr<OrientationMethod> MakeTrajectoryMethod(const MethodSetup& setup) {
    return std::make_unique<TrajectoryMethod>(setup);
}

}  // namespace kestrane
