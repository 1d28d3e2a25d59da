#pragma once
// Reading PQR files, the PDB-like layout that PDB2PQR writes and APBS and the trajectory-method
// programs read: ATOM and HETATM records whose fields are separated by blanks or tabs, not held
// in columns:
//   record serial atom-name residue-name [chain] residue-number [insertion-code] x y z charge
//   radius
// The last five fields are always x, y, z, the partial charge (e) and the atom's radius
// (angstrom, a van der Waals radius: Structure::AtomRadii, never a collision distance). A record
// name run together with a serial of five digits ("HETATM10001") is split. MODEL starts a
// structure, ENDMDL and END close one; without them the file is one structure. Other records
// (REMARK, TER, CRYST1, ...) are skipped. LF and CR LF end a line, a Ctrl-Z ends the text.
//
// PQR has no element column: the element comes from the atom name (PqrElement).

#include <string>
#include <string_view>
#include <vector>

#include "readers/StructureStream.h"

namespace kestrane {

// The element of a PQR atom, 0 when the name gives none ("LP", "X"). Leading digits of the name
// are skipped ("1HB" is hydrogen). Two-letter elements come only from names that say so: an ion
// name with its charge ("Na+", "Cl-", "ZN2+"), CHARMM's ion names (SOD, POT, CLA, CAL, CES, LIT,
// RUB, BAR, ZN2, CD2), a name that is its residue's ("ZN" in ZN, "NA" in NA, "FE" in FE2), or a
// name starting with a symbol that no standard residue's atom names start with (CL, BR, FE, ZN,
// MG, MN, CU, SE: chlorine "CL1" of a ligand, selenium "SE" of MSE). Any other name is the element
// of its first letter: "CA" of an amino acid is its alpha carbon, "NA" of haem a nitrogen, "HG"
// of an amino acid a hydrogen.
int PqrElement(std::string_view atomName, std::string_view residueName);

// Every structure of a PQR text in file order. A structure with no atoms (MODEL then ENDMDL) has
// a Failure that says so. Throws FileFormatError for a file without ATOM or HETATM records and
// for a record that does not fit the layout ("line 7: the charge '0.1a' is not a number"); the
// structures closed before that line are given first.
// The filter applies as to a PDB file's atoms: chains (the chain field; none for a record without
// one), hydrogens, HETATM records, and waters (residues HOH, WAT, DOD, H2O and the simulation
// packages' TIP3, TIP4, TIP5, TIP, T3P, T4P, T5P, SPC, SOL), counted in WatersLeftOut.
std::unique_ptr<StructureStream> ReadPqrStructures(std::string_view text,
                                                   const MacromoleculeFilter& filter = {});

// The chain names of a PQR text in file order, for offering a choice. Throws as the reading does.
std::vector<std::string> ReadPqrChains(std::string_view text);

}  // namespace kestrane
