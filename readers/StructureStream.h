#pragma once
// Reading a file as a sequence of structures: the frames of a multi-frame XYZ file, the models of
// a PDB or mmCIF file, the coordinate sets of a MOBCAL input, the orientation tables of a Gaussian
// output. Structures are given one at a time, so that a file of 100 000 frames is never held
// whole. The window's one-molecule load (LoadGeometryFile) stays beside this and uses the same
// readers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/MmffParameters.h"
#include "readers/FileText.h"
#include "readers/GeometryReaders.h"

namespace kestrane {

enum class EnergyUnit { Hartree, KcalPerMol, KjPerMol };

// Which atoms of a PDB or mmCIF model are kept.
struct MacromoleculeFilter {
    bool NoHydrogens = false;  // drop H and D
    bool NoWater = false;      // drop water residues
    bool NoHetero = false;     // drop HETATM records: ligands, ions and waters
    // Keep only the atoms of these chains (the chain names gemmi gives); empty: every chain. A
    // name the file has no chain of fails the file.
    std::vector<std::string> Chains;
};

// The population analysis whose charges a Gaussian output gives: none, Mulliken, fitted to the
// electrostatic potential (Pop=MK, CHelpG, CHelp), or NBO's natural population analysis.
enum class GaussianCharges { None, Mulliken, Esp, Nbo };

// Where a structure's partial charges come from. MfjEqual and MfjNone are MOBCAL's charge types:
// the charge state spread evenly over the atoms (the reader gives +1's share), and no charges.
enum class ChargeSource { None, File, Mulliken, Esp, Nbo, Pqr, MfjCalc, MfjEqual, MfjNone, Given };

struct StructureOptions {
    std::optional<XyzVariant> Variant;        // none: recognised from the text
    EnergyUnit Energy = EnergyUnit::Hartree;  // the unit of the energies that XYZ comments give
    bool AllGaussianTables = false;  // every "Standard orientation" table, not only the last
    // Each orientation of a Gaussian output takes the charges of the last such analysis printed
    // after it and before the next orientation (readers/GaussianCharges.h).
    GaussianCharges Charges = GaussianCharges::None;
    MacromoleculeFilter Filter;
    std::uint64_t SizeLimit = DefaultSizeLimit;
};

struct Structure {
    int Frame = 0;                        // its place in the file, from 1
    std::string Title;                    // an XYZ comment line, a model's name, or empty
    std::optional<double> EnergyHartree;  // from an XYZ comment line, converted to hartree
    FileAtoms Atoms;
    // Per atom, empty when the file gives none: partial charges (e), and collision radii
    // (angstrom, distances that include the gas) that replace the radius set's.
    std::vector<double> PartialCharges;
    std::vector<double> CollisionRadii;
    // Where PartialCharges come from; Given (a caller's own) when they are set and this is None.
    ChargeSource ChargesFrom = ChargeSource::None;
    // Per atom, empty when the file gives none: the atoms' own radii as the file gives them
    // (angstrom; a PQR file's van der Waals radii). They are no collision distances: nothing
    // measures with them unless a caller chooses to.
    std::vector<double> AtomRadii;
    // Per atom, empty when the file gives none: the MMFF94 parameters of MobCal-MPI's potential
    // (a MobCal-MPI input's nine-field atom lines).
    std::vector<MmffParameters> Mmff;
    // PDB and mmCIF: the water molecules (residues) the water filter left out, and the chains a
    // chain selection kept, in file order (empty without a selection).
    int WatersLeftOut = 0;
    std::vector<std::string> Chains;
    std::string Failure;  // not empty: this structure alone could not be formed, and why
};

class StructureStream {
  public:
    virtual ~StructureStream() = default;
    // The next structure in file order, or none after the last. Throws FileFormatError or
    // ConversionError when the rest of the file cannot be read; the structures given before it
    // stand.
    virtual std::optional<Structure> Next() = 0;
};

// Opens a file for reading its structures by the format table. Throws FileFormatError for a path
// that names no format (NoReaderMessage), a file that cannot be read (ReadFailureMessage), or
// chains chosen in a format whose atoms name none ("XYZ files name no chains: ...").
std::unique_ptr<StructureStream> OpenStructures(const std::string& path,
                                                const StructureOptions& options);

// The same over a text already read, for the tests and the fuzzers.
std::unique_ptr<StructureStream> StructuresOfText(std::string text, GeometryFormat format,
                                                  const StructureOptions& options);

// Every structure of a stream, for small files and the tests.
std::vector<Structure> ReadAllStructures(StructureStream& stream);

}  // namespace kestrane
