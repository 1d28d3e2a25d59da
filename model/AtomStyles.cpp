#include "model/AtomStyles.h"

#include <cstddef>

#include "model/ElementTable.h"

namespace kestrane {
namespace {

struct StyleEntry {
    int AtomicNumber;
    Color AtomColor;  // 0x00BBGGRR
    // The drawn radius where it is not the element table's: the style list's helium is 1.4 where
    // the table's is 1.2; the two are separate data.
    double OwnRadius = 0.0;
};

// The 16 elements drawn in their own colour, with the element table's radius.
constexpr StyleEntry StyleList[] = {
    {1, 0xC0C0C0},  {2, 0xC0C0C0, 1.4}, {3, 0x800080},  {6, 0x00FFFF},
    {7, 0xFF0000},  {8, 0x0000FF},      {9, 0xFF00FF},  {10, 0x008080},
    {11, 0x800000}, {12, 0xC0DCC0},     {14, 0x000080}, {15, 0x008000},
    {16, 0x808080}, {17, 0x00FF00},     {18, 0xF0FBFF}, {19, 0xFFFF00},
};

}  // namespace

AtomStyle StyleOf(int atomicNumber) {
    for (const auto& entry : StyleList)
        if (entry.AtomicNumber == atomicNumber)
            return {entry.OwnRadius > 0.0 ? entry.OwnRadius : ElementRow(atomicNumber).Radius,
                    entry.AtomColor};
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
