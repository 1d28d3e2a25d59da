// The multi-frame XYZ reader over arbitrary bytes, read whole and in small chunks: both give the
// same frames and then the same error or the same end, whatever the chunks cut (a CR and its LF
// split across two chunks are one line end). A frame is numbered in file order and has no more
// atoms than the text has lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "readers/FileFormatError.h"
#include "readers/XyzFrames.h"

using namespace kestrane;

namespace {

struct Outcome {
    std::vector<Structure> Frames;
    std::string Error;  // empty: the stream ended cleanly
};

Outcome Drain(StructureStream& stream) {
    Outcome outcome;
    try {
        while (std::optional<Structure> next = stream.Next()) outcome.Frames.push_back(*next);
    } catch (const FileFormatError& error) {
        outcome.Error = error.what();
        if (outcome.Error.empty() || stream.Next()) std::abort();  // a failure ends the stream
    }
    return outcome;
}

bool SameNumber(double a, double b) {
    return a == b || (a != a && b != b);
}

bool SameFrames(const Outcome& a, const Outcome& b) {
    if (a.Error != b.Error || a.Frames.size() != b.Frames.size()) return false;
    for (std::size_t k = 0; k < a.Frames.size(); ++k) {
        const Structure& x = a.Frames[k];
        const Structure& y = b.Frames[k];
        if (x.Frame != y.Frame || x.Title != y.Title || x.EnergyHartree != y.EnergyHartree ||
            x.Atoms.Atoms.size() != y.Atoms.Atoms.size() ||
            x.Atoms.UnknownAtoms != y.Atoms.UnknownAtoms)
            return false;
        for (std::size_t i = 0; i < x.Atoms.Atoms.size(); ++i) {
            const AtomRecord& p = x.Atoms.Atoms[i];
            const AtomRecord& q = y.Atoms.Atoms[i];
            if (p.AtomicNumber != q.AtomicNumber || !SameNumber(p.X, q.X) ||
                !SameNumber(p.Y, q.Y) || !SameNumber(p.Z, q.Z))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Outcome whole = Drain(*XyzFramesOfText(text, EnergyUnit::Hartree));

    const auto lines = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }) + 1);
    for (std::size_t k = 0; k < whole.Frames.size(); ++k)
        if (whole.Frames[k].Frame != static_cast<int>(k + 1) ||
            whole.Frames[k].Atoms.Atoms.size() > lines)
            std::abort();

    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        std::size_t offset = 0;
        auto stream = ReadXyzFrames(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t count = std::min({chunk, capacity, text.size() - offset});
                text.copy(buffer, count, offset);
                offset += count;
                return count;
            },
            EnergyUnit::Hartree);
        if (!SameFrames(whole, Drain(*stream))) std::abort();
    }
    return 0;
}
