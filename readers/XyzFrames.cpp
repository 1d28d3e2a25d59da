#include "readers/XyzFrames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "model/ElementMasses.h"
#include "model/Units.h"
#include "readers/FileFormatError.h"
#include "readers/FileText.h"
#include "readers/FormatReaders.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr std::size_t ChunkSize = 65536;
constexpr char CtrlZ = '\x1A';

// Blanks and tabs around a comment or a count; the line ends are already gone.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool IsBlank(std::string_view line) {
    return Trimmed(line).empty();
}

// A number in the whole of text, within the double range.
std::optional<double> WholeNumber(std::string_view text) {
    long double value = 0.0L;
    if (text.empty() || !TryParseExtended(text, '.', value)) return std::nullopt;
    const auto rounded = static_cast<double>(value);
    if (!std::isfinite(rounded)) return std::nullopt;
    return rounded;
}

// "nan", "inf", "Infinity" with any sign and letter case, as numerical libraries write them, or a
// number beyond the double range: a charge column with a hole in it, not a column of something
// else.
bool IsNonFiniteNumber(std::string_view text) {
    long double value = 0.0L;
    if (TryParseExtended(text, '.', value)) return !std::isfinite(static_cast<double>(value));
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "nan" || lower == "inf" || lower == "infinity" || lower.starts_with("nan(");
}

// Decimal digits with an optional '-', as atomic numbers are written; hexadecimal forms are left
// out so that "Xe" stays a symbol.
bool TryAtomicNumber(std::string_view token, int& number) {
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    return error == std::errc() && end == token.data() + token.size();
}

// Whether a line has the shape of a record "element x y z", with or without a header above it.
bool IsAtomRecord(std::string_view line) {
    if (NextToken(line, WhiteSpace).empty()) return false;
    for (int axis = 0; axis < 3; ++axis) {
        long double value = 0.0L;
        if (!TryParseExtended(NextToken(line, WhiteSpace), '.', value)) return false;
    }
    return true;
}

std::string Records(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " atom record" : " atom records");
}

class XyzFrameStream final : public StructureStream {
  public:
    XyzFrameStream(ReadChunk read, EnergyUnit unit)
        : read_(std::move(read)), unit_(unit), buffer_(ChunkSize) {}

    std::optional<Structure> Next() override {
        if (done_) return std::nullopt;
        try {
            if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
            std::optional<Structure> frame = ReadFrame();
            if (!frame) done_ = true;
            return frame;
        } catch (...) {
            done_ = true;  // a failed frame ends the stream; the frames before it stand
            throw;
        }
    }

  private:
    std::optional<Structure> ReadFrame() {
        const int frame = frames_ + 1;
        std::size_t firstBlank = 0;
        do {
            if (!NextLine()) return std::nullopt;  // blank lines may follow the last frame
            if (firstBlank == 0 && IsBlank(line_)) firstBlank = lineNumber_;
        } while (IsBlank(line_));
        if (firstBlank != 0) Fail(firstBlank, "an empty line where an atom count is expected");

        const std::int64_t count = AtomCount();
        if (!NextLine()) FailAtEnd("before the comment line");
        Structure structure;
        structure.Frame = frame;
        structure.Title = Trimmed(line_);
        structure.EnergyHartree = CommentEnergyHartree(line_, unit_);

        bool everyCharge = true;
        for (std::int64_t found = 0; found < count; ++found) {
            if (!NextLine()) FailAtEnd("after " + std::to_string(found) + " of " + Records(count));
            ReadRecord(structure, count, found, everyCharge);
        }
        if (!everyCharge) structure.PartialCharges.clear();
        if (!structure.PartialCharges.empty()) structure.ChargesFrom = ChargeSource::File;
        frames_ = frame;
        // The next frame's count line, a blank line or the end should follow. A fault in reading
        // it is the next frame's, thrown when that frame is asked for, so that this one stands.
        try {
            if (NextLine()) {
                if (IsAtomRecord(line_))
                    FailTooFewCounted(structure, count);
                else
                    held_ = true;
            }
        } catch (const FileFormatError&) {
            pending_ = std::current_exception();
        }
        return structure;
    }

    // An atom record where the next count line should be: the count line says too few atoms. The
    // frame fails rather than stand for part of its molecule; reading goes on at the first line
    // after it that is not a record, the next frame's count line.
    void FailTooFewCounted(Structure& structure, std::int64_t count) {
        const std::size_t line = lineNumber_;
        std::int64_t found = count + 1;
        std::exception_ptr fault;
        try {
            bool more = false;
            while ((more = NextLine()) && IsAtomRecord(line_)) ++found;
            held_ = more;
        } catch (const FileFormatError&) {
            fault = std::current_exception();
        }
        structure.Failure = "frame " + std::to_string(structure.Frame) + ", line " +
                            std::to_string(line) + ": expected " + Records(count) + ", found " +
                            std::to_string(found);
        structure.Atoms = {};
        structure.PartialCharges = {};
        if (fault) std::rethrow_exception(fault);
    }

    std::int64_t AtomCount() const {
        const std::string_view text = Trimmed(line_);
        std::int32_t count = 0;
        // TryParseInteger is what recognised the layout (DetectXyzVariant).
        if (TryParseInteger(text, count) && count >= 0) return count;
        // After a frame, records beyond its count are its own fault (FailTooFewCounted).
        if (IsAtomRecord(line_))
            Fail(lineNumber_,
                 "an atom record where an atom count is expected: the file mixes layouts");
        Fail(lineNumber_, Quoted(text) + " is not an atom count");
    }

    // everyCharge stays true while every record of the frame has a charge: MassCCS writes the
    // partial charge as a fifth and last field. A record of more fields holds something else
    // (velocities, forces), and a fifth field that is no number is ignored as before.
    void ReadRecord(Structure& structure, std::int64_t count, std::int64_t found,
                    bool& everyCharge) const {
        std::string_view rest = line_;
        const std::string_view element = NextToken(rest, WhiteSpace);
        std::string_view coordinates[3];
        for (std::string_view& coordinate : coordinates) coordinate = NextToken(rest, WhiteSpace);
        // A line of fewer fields is most often the next frame's count or comment: the count line
        // promised more atoms than the frame has.
        if (coordinates[2].empty())
            Fail(lineNumber_, "expected " + Records(count) + ", found " + std::to_string(found));
        AtomRecord atom;
        if (!TryAtomicNumber(element, atom.AtomicNumber))
            atom.AtomicNumber = AtomicNumberOfSymbol(element);
        try {
            atom.X = ParseReal(coordinates[0], '.');
            atom.Y = ParseReal(coordinates[1], '.');
            atom.Z = ParseReal(coordinates[2], '.');
        } catch (const ConversionError& error) {
            Fail(lineNumber_, error.what());
        }
        AddAtom(structure.Atoms, atom, element);
        if (!everyCharge) return;
        const std::string_view fifth = NextToken(rest, WhiteSpace);
        const std::optional<double> charge = WholeNumber(fifth);
        const bool last = NextToken(rest, WhiteSpace).empty();
        // Dropping the column for one hole would measure the ion as if it had no charges.
        if (!charge && last && IsNonFiniteNumber(fifth))
            Fail(lineNumber_, "the charge " + Quoted(fifth) + " is not a finite number");
        everyCharge = charge && last;
        if (everyCharge) structure.PartialCharges.push_back(*charge);
    }

    // The next line into line_, without its end, or the line held back; false at the end of the
    // input.
    bool NextLine() {
        if (held_) {
            held_ = false;
            return true;
        }
        if (!ReadLine()) return false;
        if (lineNumber_ == 1 && line_.starts_with(ByteOrderMark))
            line_.erase(0, ByteOrderMark.size());
        return true;
    }

    bool ReadLine() {
        line_.clear();
        for (;;) {
            if (position_ == size_ && !Fill()) break;
            if (afterCr_) {
                afterCr_ = false;
                if (buffer_[position_] == '\n') {
                    ++position_;
                    continue;
                }
            }
            std::size_t end = position_;
            while (end < size_ && buffer_[end] != '\n' && buffer_[end] != '\r' &&
                   buffer_[end] != CtrlZ)
                ++end;
            if (line_.size() + (end - position_) > MaxXyzLineLength)
                Fail(lineNumber_ + 1, "the line is longer than " + SizeText(MaxXyzLineLength) +
                                          ": this is not an XYZ file");
            line_.append(buffer_.data() + position_, end - position_);
            position_ = end;
            if (end == size_) continue;
            const char lineEnd = buffer_[position_++];
            if (lineEnd == CtrlZ) {
                ended_ = true;
                position_ = size_ = 0;  // nothing after it is read
                break;
            }
            afterCr_ = lineEnd == '\r';
            ++lineNumber_;
            return true;
        }
        // The end of the input: a last line without its line end still counts.
        if (line_.empty()) return false;
        ++lineNumber_;
        return true;
    }

    bool Fill() {
        position_ = size_ = 0;
        if (ended_) return false;
        size_ = read_(buffer_.data(), buffer_.size());
        ended_ = size_ == 0;
        return !ended_;
    }

    [[noreturn]] void Fail(std::size_t line, std::string_view message) const {
        FailFormat("frame " + std::to_string(frames_ + 1) + ", line " + std::to_string(line) +
                   ": " + std::string(message));
    }

    [[noreturn]] void FailAtEnd(std::string_view where) const {
        FailFormat("frame " + std::to_string(frames_ + 1) + ": the file ends at line " +
                   std::to_string(lineNumber_) + " " + std::string(where));
    }

    ReadChunk read_;
    EnergyUnit unit_;
    std::vector<char> buffer_;
    std::size_t position_ = 0, size_ = 0;
    bool ended_ = false;    // the input gave its last byte, or a Ctrl-Z was read
    bool afterCr_ = false;  // the last line ended at a CR: an LF right after it is the same end
    std::string line_;
    std::size_t lineNumber_ = 0;
    int frames_ = 0;              // frames read whole
    bool held_ = false;           // line_ is read but not yet taken: NextLine gives it again
    std::exception_ptr pending_;  // the next frame's fault, found while reading the one before
    bool done_ = false;
};

}  // namespace

std::optional<double> CommentEnergyHartree(std::string_view comment, EnergyUnit unit) {
    std::optional<double> energy = WholeNumber(Trimmed(comment));
    if (!energy) {
        // Open Babel writes "\tEnergy:   -12.3", xtb " energy: -12.3 gnorm: ...".
        constexpr std::string_view Label = "energy:";
        std::string lower(comment);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const std::size_t at = lower.find(Label);
        if (at == std::string::npos) return std::nullopt;
        std::string_view rest = comment.substr(at + Label.size());
        energy = WholeNumber(NextToken(rest, WhiteSpace));
        if (!energy) return std::nullopt;
    }
    switch (unit) {
        case EnergyUnit::Hartree:
            return *energy;
        case EnergyUnit::KcalPerMol:
            return *energy / KcalPerMolPerHartree;
        case EnergyUnit::KjPerMol:
            return *energy / KjPerMolPerHartree;
    }
    return std::nullopt;
}

std::unique_ptr<StructureStream> ReadXyzFrames(ReadChunk read, EnergyUnit unit) {
    return std::make_unique<XyzFrameStream>(std::move(read), unit);
}

std::unique_ptr<StructureStream> XyzFramesOfText(std::string text, EnergyUnit unit) {
    return ReadXyzFrames(
        [text = std::move(text), offset = std::size_t{0}](char* buffer,
                                                          std::size_t capacity) mutable {
            const std::size_t count = std::min(capacity, text.size() - offset);
            text.copy(buffer, count, offset);
            offset += count;
            return count;
        },
        unit);
}

}  // namespace kestrane
