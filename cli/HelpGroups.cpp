#include "cli/HelpGroups.h"

#include <algorithm>
#include <vector>

namespace kestrane::cli {

namespace {

struct Group {
    std::string_view Name;
    std::vector<std::string_view> Options;
};

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {"Input", {"xyz-format", "charges", "no-hydrogens", "no-water", "keep-water", "no-hetero",
                   "chains", "max-file-size"}},
        {"Method and averaging", {"method", "average", "precision", "directions", "trajectories",
                                  "area", "steps", "angles", "alpha", "beta", "seed",
                                  "point-set"}},
        {"Radii and gas", {"radii", "gas-radius", "gas", "potential", "charge-distribution",
                           "temperature", "pressure", "gas-mass", "charge"}},
        {"Ensembles", {"frames", "energy-unit", "boltzmann-temperature"}},
        {"Output", {"format", "json", "mobility", "ion-mass", "log", "verbose"}},
        {"Performance", {"threads"}},
    };
    return groups;
}

}  // namespace

std::span<const std::string_view> HelpGroups() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const Group& group : Groups()) list.push_back(group.Name);
        return list;
    }();
    return names;
}

std::optional<std::string_view> HelpGroupOf(std::string_view name) {
    for (const Group& group : Groups())
        if (std::ranges::find(group.Options, name) != group.Options.end()) return group.Name;
    return std::nullopt;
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
