#pragma once
// Reduced mobility (first-order Mason-Schamp equation at 300 K and 760 Torr) and diffusion
// coefficient (Einstein relation) from the mean collision cross-section.

#include <array>
#include <string>
#include <string_view>

namespace kestrane {

struct MobilityInputs {
    double IonMass = 19.0;       // u
    double GasMass = 4.0;        // u
    double Temperature = 300.0;  // K
    double Pressure = 1.0;       // Torr
    int Charge = 1;              // the ion's charge state z, a whole number other than 0

    bool operator==(const MobilityInputs&) const = default;
};

// The reduced mobility is the mobility at this temperature and one atmosphere, whatever the
// inputs' temperature; the diffusion coefficient and the drift-gas mobility take the inputs'.
inline constexpr double ReducedMobilityTemperature = 300.0;  // K

struct MobilityResult {
    double EffectiveCrossSection = 0.0;
    double K0 = 0.0;  // cm^2/(V s), at ReducedMobilityTemperature and 760 Torr
    double D = 0.0;   // cm^2/s
    double K = 0.0;   // cm^2/(V s), in the drift gas at the inputs' temperature and pressure

    bool operator==(const MobilityResult&) const = default;
};

// Converts the four field texts in order; the first that fails throws ConversionError.
MobilityInputs ParseMobilityInputs(std::string_view ionMass, std::string_view gasMass,
                                   std::string_view temperature, std::string_view pressure,
                                   char decimalSeparator);

// The Mason-Schamp mobility is proportional to |z|; the Einstein relation divides it by |z| again,
// so the diffusion coefficient does not depend on the charge.
MobilityResult ComputeMobility(double meanSigma, const MobilityInputs& inputs);

// The mobility at the drift gas's temperature and pressure, beside the reduced mobility:
// "K = 3950.12  -  mobility in the drift gas at 300K and 1Torr, cm^2/Vs".
std::string DriftMobilityLine(const MobilityResult& result, const MobilityInputs& inputs,
                              char decimalSeparator);

// The separator line, the "Ko = " line and the "D = " line.
std::array<std::string, 3> MobilityLines(const MobilityResult& result, const MobilityInputs& inputs,
                                         char decimalSeparator);

}  // namespace kestrane
