#pragma once
// The frames of a standard-layout XYZ file, read piece by piece: each frame is a count line, a
// comment line and that many "symbol x y z" records (further columns ignored, but for a fifth and
// last one that is a number in every record of the frame: MassCCS's partial charge, which becomes
// the frame's PartialCharges; a "nan" or "inf" there fails the frame, naming its line, rather than
// drop the column). A trajectory of 100 000 frames streams with the memory of one
// frame, and a pipe is read once.
//
// LF, CRLF and a lone CR (classic Mac OS) all end a line; a Ctrl-Z ends the text, as in the other
// readers. Blank lines after the last frame are allowed. The element is a symbol of any of the 118
// elements in any letter case, or an atomic number; any other symbol ("LP", "X") is an atom of no
// known element, noted in FileAtoms::UnknownAtoms. The title is the comment line without the
// blanks and tabs around it; a comment that is a number, or that holds "Energy:" and a number as
// Open Babel and xtb write it, gives the frame's energy. A UTF-8 byte-order mark before the first
// line is skipped.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "readers/StructureStream.h"

namespace kestrane {

// Copies the next bytes of an input into buffer, at most capacity of them; 0 at the end of the
// input. Throws FileFormatError when the input cannot be read.
using ReadChunk = std::function<std::size_t(char* buffer, std::size_t capacity)>;

// The longest line the reader holds: beyond it a file is not an XYZ file (or has no line ends),
// and an endless input of one line must not take all the memory.
inline constexpr std::size_t MaxXyzLineLength = std::size_t{1} << 20;  // 1 MiB

// The frames of the input, numbered from 1. Next() throws FileFormatError naming the frame and
// the line ("frame 3, line 87: expected 41 atom records, found 12"); the frames given before it
// stand, and the stream ends there. A frame whose records go on past its count ("frame 2, line 9:
// expected 3 atom records, found 5") is given with that Failure and no atoms, and the next frame
// is read from the count line after its records. A frame is given once the line after it is read.
std::unique_ptr<StructureStream> ReadXyzFrames(ReadChunk read, EnergyUnit unit);

// The same over a text held in memory.
std::unique_ptr<StructureStream> XyzFramesOfText(std::string text, EnergyUnit unit);

// The energy that a frame's comment line gives, converted from unit to hartree: the comment is a
// number, or holds "Energy:" (any letter case) followed by a number. None for any other comment.
std::optional<double> CommentEnergyHartree(std::string_view comment, EnergyUnit unit);

}  // namespace kestrane
