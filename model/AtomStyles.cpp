#include "model/AtomStyles.h"

#include <cstddef>

#include "model/ElementTable.h"

namespace kestrane {
namespace {

struct StyleEntry {
    int AtomicNumber;
    AtomStyle Style;
};

// The 16 elements drawn in their own colour (0x00BBGGRR).
constexpr StyleEntry StyleList[] = {
    {1, {1.2, 0xC0C0C0}},   {2, {1.4, 0xC0C0C0}},   {3, {1.82, 0x800080}},  {6, {1.7, 0x00FFFF}},
    {7, {1.55, 0xFF0000}},  {8, {1.52, 0x0000FF}},  {9, {1.47, 0xFF00FF}},  {10, {1.54, 0x008080}},
    {11, {2.27, 0x800000}}, {12, {1.73, 0xC0DCC0}}, {14, {2.1, 0x000080}},  {15, {1.8, 0x008000}},
    {16, {1.8, 0x808080}},  {17, {1.75, 0x00FF00}}, {18, {1.88, 0xF0FBFF}}, {19, {2.75, 0xFFFF00}},
};

}  // namespace

AtomStyle StyleOf(int atomicNumber) {
    for (const auto& entry : StyleList)
        if (entry.AtomicNumber == atomicNumber) return entry.Style;
    if (HasElementRow(atomicNumber)) return {ElementRow(atomicNumber).Radius, NeutralAtomColor};
    return {0.0, 0};
}

void AssignAtomStyles(MoleculeState& state) {
    const auto count = static_cast<std::size_t>(state.AtomCount > 0 ? state.AtomCount : 0);
    state.VdwRadius.resize(count);
    state.AtomColor.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const AtomStyle style = StyleOf(state.AtomicNumber[i]);
        state.VdwRadius[i] = style.VdwRadius;
        state.AtomColor[i] = style.AtomColor;
    }
}

}  // namespace kestrane
