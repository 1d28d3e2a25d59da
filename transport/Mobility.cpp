#include "transport/Mobility.h"

#include <cmath>

#include "text/TextConversions.h"

namespace kestrane {
namespace {

// The classic formula's own constants, as it writes them rather than CODATA's: its figures are
// those the window has always shown, and stay so.
constexpr double ReferencePressure = 101333.08;   // Pa, held as a double
constexpr long double ThermalEnergy = 4.14e-21L;  // J, k * 300 K
// 2 pi / (k T0) with pi as 3.141592654, formed once at extended precision.
constexpr long double TwoPiOverThermalEnergy = 6.283185308L / ThermalEnergy;
constexpr long double BoltzmannConstant = 1.38e-23L;     // J/K
constexpr long double ElementaryCharge = 1.6e-19L;       // C
constexpr long double ThreeCharges = 4.8e-19L;           // 3 e, C: Mason-Schamp's 3 q / 16
constexpr long double AvogadroConstant = 6.0221367e23L;  // per mol (CODATA 1986)
// The effective cross-section (A / sigma)^2 + B sigma, angstrom^2, that the formula puts in place
// of the mean cross-section.
constexpr long double EffectiveA = 40.65L, EffectiveB = 0.975L;

}  // namespace

MobilityInputs ParseMobilityInputs(std::string_view ionMass, std::string_view gasMass,
                                   std::string_view temperature, std::string_view pressure,
                                   char decimalSeparator) {
    MobilityInputs inputs;
    inputs.IonMass = ParseReal(ionMass, decimalSeparator);
    inputs.GasMass = ParseReal(gasMass, decimalSeparator);
    inputs.Temperature = ParseReal(temperature, decimalSeparator);
    inputs.Pressure = ParseReal(pressure, decimalSeparator);
    return inputs;
}

MobilityResult ComputeMobility(double meanSigma, const MobilityInputs& inputs) {
    MobilityResult result;
    const long double sigma = meanSigma;
    const long double quotient = EffectiveA / sigma;
    result.EffectiveCrossSection =
        static_cast<double>((quotient * quotient + EffectiveB * sigma) * 1e-24L);

    const double numberDensity =
        static_cast<double>(static_cast<long double>(ReferencePressure) / ThermalEnergy);
    const long double masonSchamp = std::sqrt(TwoPiOverThermalEnergy) *
                                    (ThreeCharges / (16 * static_cast<long double>(numberDensity)));
    const long double ionMass = inputs.IonMass, gasMass = inputs.GasMass;
    const long double reducedMass =
        std::sqrt((ionMass + gasMass) / (ionMass * gasMass) * AvogadroConstant * 1000);

    // For z = 1 both products by the charge are exact, so singly charged ions keep their figures.
    const long double charge = std::fabs(static_cast<long double>(inputs.Charge));
    result.K0 =
        static_cast<double>(charge * reducedMass * masonSchamp / result.EffectiveCrossSection);
    result.D = static_cast<double>(BoltzmannConstant * result.K0 * inputs.Temperature /
                                   (ElementaryCharge * charge) * 760 / inputs.Pressure);
    // Mason-Schamp at the drift gas's number density and temperature: K goes as sqrt(T) / p.
    result.K = result.K0 * std::sqrt(inputs.Temperature / ReducedMobilityTemperature) * 760.0 /
               inputs.Pressure;
    return result;
}

std::string DriftMobilityLine(const MobilityResult& result, const MobilityInputs& inputs,
                              char decimalSeparator) {
    return "K = " + FormatFixed(result.K, 2, decimalSeparator) +
           "  -  mobility in the drift gas at " +
           FormatGeneral(inputs.Temperature, decimalSeparator) + "K and " +
           FormatGeneral(inputs.Pressure, decimalSeparator) + "Torr, cm^2/Vs";
}

std::array<std::string, 3> MobilityLines(const MobilityResult& result, const MobilityInputs& inputs,
                                         char decimalSeparator) {
    return {"=========================",
            "Ko = " + FormatFixed(result.K0, 2, decimalSeparator) +
                "  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
            "D = " + FormatFixed(result.D, 2, decimalSeparator) + "  -  diffusion coefficient at " +
                FormatGeneral(inputs.Temperature, decimalSeparator) + "K  and " +
                FormatGeneral(inputs.Pressure, decimalSeparator) + "Torr, cm^2/s"};
}

}  // namespace kestrane
