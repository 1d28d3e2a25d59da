#pragma once
// PDB and mmCIF files through gemmi: every model is a structure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/FileText.h"
#include "readers/GeometryReaders.h"
#include "readers/StructureStream.h"

namespace kestrane {

// Every model of a PDB or mmCIF file's content, which may be gzip-compressed, in file order; the
// PDB models after an END record too. Atoms come chain by chain and residue by residue, as gemmi
// groups them: the file order, unless the file writes a residue in pieces. The element comes from
// the element column or, where it is missing, from the atom name as gemmi infers it. One
// conformer is kept: in each residue (chain, number, insertion code) the atoms of the first
// alternative location letter it shows, and those without a letter. The water and hetero filters
// go by residue: a residue is HETATM when its first record is, or, in an mmCIF file without
// group_PDB, when it is not a standard amino acid or nucleotide. A model with no atoms (left after
// the filter) is a structure whose Failure says so. A chain of filter.Chains that no model has
// fails the file, naming the chains it has. Throws FileFormatError with gemmi's message, or
// ours for coordinates that are not numbers and for damaged gzip data, naming fileName when not
// empty. Gzipped content may inflate to at most sizeLimit bytes, the bound on any file read.
std::vector<Structure> ReadMacromoleculeModels(std::string_view content, std::string_view fileName,
                                               GeometryFormat format,
                                               const MacromoleculeFilter& filter,
                                               std::uint64_t sizeLimit = DefaultSizeLimit);

// The chain names of every model of such a content, in the order the file first names them, for
// offering a choice before the file is read: gemmi's parse alone, no structures formed. Throws as
// ReadMacromoleculeModels does.
std::vector<std::string> ReadMacromoleculeChains(std::string_view content,
                                                 std::string_view fileName, GeometryFormat format,
                                                 std::uint64_t sizeLimit = DefaultSizeLimit);

// Fails the file (FileFormatError) when a chain of wanted is not among present, the chains the
// file names: "no chain Z in this file; its chains are A, B".
void RequireChainsPresent(const std::vector<std::string>& wanted,
                          const std::vector<std::string>& present);

// The same for a PDB, mmCIF (gzipped too) or PQR file by its path. Throws FileFormatError for a
// path of another format (NoReaderMessage) or a file that cannot be read (ReadFailureMessage).
std::vector<std::string> MacromoleculeChainsOfFile(const std::string& path,
                                                   std::uint64_t sizeLimit = DefaultSizeLimit);

}  // namespace kestrane
