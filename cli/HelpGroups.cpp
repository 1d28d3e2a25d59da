/*
 * Supplies the headings and the examples of the sigma command's --help. HelpGroups fixes the order
 * of the headings, while HelpGroupOf takes an option's heading from its row in the option table.
 * DeclareOptions matches the two by exact text, so a heading used in a row has to be spelled the
 * same in the list here.
 */
#include "cli/HelpGroups.h"

#include "run/OptionTable.h"

namespace kestrane::cli {

std::span<const std::string_view> HelpGroups() {
    // Static, so that the returned span stays valid after the call.
    static constexpr std::string_view names[] = {
        "Input", "Method and averaging", "Radii and gas", "Ensembles", "Output", "Performance",
    };
    return names;
}

std::optional<std::string_view> HelpGroupOf(std::string_view name) {
    const std::string_view group = OptionNamed(name).HelpGroup;
    // DeclareOptions lists such an option after the groups.
    if (group.empty()) return std::nullopt;
    return group;
}

std::string_view SigmaExamples() {
    return "Examples:\n"
           "  kestrane-cli sigma molecule.xyz\n"
           "      the orientation-averaged cross-section (projection approximation, default\n"
           "      radii) with its standard error\n"
           "  kestrane-cli sigma --average grid molecule.xyz\n"
           "      the desktop window's figure: its fixed grid of 100 orientations, no error bar\n"
           "  kestrane-cli sigma --method tm --gas n2 ion.mfj\n"
           "      the trajectory method in nitrogen, to 1 % (the file gives partial charges;\n"
           "      else add --charge 1 --charge-distribution equal)\n"
           "  kestrane-cli sigma --method ehss --mobility protein.pdb\n"
           "      exact hard-sphere scattering, with the reduced mobility K0 and D\n"
           "  kestrane-cli sigma --format csv conformers.xyz > ccs.csv\n"
           "      every structure of a multi-frame file and the ensemble's Boltzmann mean\n";
}

}  // namespace kestrane::cli
