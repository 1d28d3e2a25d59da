/*
 * Tallies atoms by element and writes the tally as one line of text. Both CompositionOf overloads
 * reduce their source to atomic numbers and unknown atoms, which HillOrderCounts turns into an
 * ordered list. A molecule state supplies no waters or chains here, so CompositionLine leaves
 * those parts out for it.
 */
#include "run/Composition.h"

#include <algorithm>
#include <map>

#include "model/ElementMasses.h"

namespace kestrane {

namespace {

std::string Counted(int count, const char* one, const char* several) {
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

}  // namespace

std::vector<ElementTally> HillOrderCounts(std::span<const int> atomicNumbers,
                                          std::span<const UnknownAtom> unknownAtoms) {
    std::map<int, std::string> unknownTokens;
    // Keyed by atom number, which counts from 1: the atom at index 0 is looked up as 1 below. If a
    // number occurs twice, the later token wins.
    for (const UnknownAtom& atom : unknownAtoms) unknownTokens[atom.Number] = atom.Token;
    std::map<std::string, int> counts;
    for (std::size_t i = 0; i < atomicNumbers.size(); ++i) {
        std::string symbol(ElementSymbol(atomicNumbers[i]));
        if (symbol.empty()) {
            const auto token = unknownTokens.find(static_cast<int>(i) + 1);
            symbol = token != unknownTokens.end() ? token->second : "?";
        }
        ++counts[symbol];
    }
    std::vector<ElementTally> ordered;
    const bool carbon = counts.contains("C");
    // Carbon and then hydrogen lead only when carbon is present; otherwise hydrogen takes its
    // alphabetical place, so water gives H 2, O 1 and sodium chloride Cl 1, Na 1.
    if (carbon)
        for (const char* first : {"C", "H"})
            if (const auto found = counts.find(first); found != counts.end()) {
                ordered.push_back({found->first, found->second});
                // Erased so that the loop below doesn't list it again; the entry is copied first
                // because erasing invalidates the iterator.
                counts.erase(found);
            }
    // The map's key order is the alphabetical order wanted here, with "?" ahead of the letters.
    for (const auto& [symbol, count] : counts) ordered.push_back({symbol, count});
    return ordered;
}

Composition CompositionOf(const Structure& structure) {
    std::vector<int> numbers;
    numbers.reserve(structure.Atoms.Atoms.size());
    for (const AtomRecord& atom : structure.Atoms.Atoms) numbers.push_back(atom.AtomicNumber);
    return {static_cast<int>(numbers.size()),
            HillOrderCounts(numbers, structure.Atoms.UnknownAtoms), structure.WatersLeftOut,
            structure.Chains};
}

Composition CompositionOf(const MoleculeState& state) {
    return {state.AtomCount, HillOrderCounts(state.AtomicNumber, state.UnknownAtoms), 0, {}};
}

// Three atoms in chains A and B might read "3 atoms (H 2, O 1); chains A, B".
std::string CompositionLine(const Composition& composition) {
    std::string line = Counted(composition.Atoms, "atom", "atoms");
    if (!composition.Elements.empty()) {
        line += " (";
        for (std::size_t i = 0; i < composition.Elements.size(); ++i)
            line += (i == 0 ? "" : ", ") + composition.Elements[i].Symbol + " " +
                    std::to_string(composition.Elements[i].Count);
        line += ")";
    }
    if (composition.WatersLeftOut > 0)
        line += "; " + Counted(composition.WatersLeftOut, "water", "waters") + " left out";
    if (!composition.Chains.empty()) {
        line += composition.Chains.size() == 1 ? "; chain " : "; chains ";
        for (std::size_t i = 0; i < composition.Chains.size(); ++i)
            line += (i == 0 ? "" : ", ") + composition.Chains[i];
    }
    return line;
}

}  // namespace kestrane
