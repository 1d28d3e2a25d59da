/*
 * Turns rows of the option table into troff source for the manual pages. Both builders walk
 * OptionTable() in its order, keep the rows that Offered lets through and pass option names
 * through TroffText, so the pages follow the table without a list of their own.
 */
#include "cli/ManPage.h"

#include "run/OptionTable.h"

namespace kestrane::cli {

namespace {

bool Offered(const OptionRow& row, unsigned command, unsigned frontEnd) {
    return (row.FrontEnds & frontEnd) && (row.Commands & command);
}

}  // namespace

std::string TroffText(const std::string& text) {
    std::string troff;
    for (const char c : text) {
        // One pass over the input, so the backslash put before '-' is not itself doubled.
        if (c == '-') troff += '\\';
        if (c == '\\') troff += '\\';
        troff += c;
    }
    return troff;
}

std::string ManualOptionEntries(unsigned command, unsigned frontEnd) {
    std::string text;
    for (const OptionRow& row : OptionTable()) {
        if (!Offered(row, command, frontEnd)) continue;
        const std::string name = TroffText("--" + std::string(row.Name));
        text += ".TP\n";
        // .BI sets its arguments alternately bold and italic with no gap, so the space before the
        // value's name sits inside the quotes.
        if (row.Kind == OptionKind::Flag)
            text += ".B " + name + "\n";
        else
            text += ".BI " + name + " \" " + std::string(row.ValueName) + "\"\n";
        text += TroffText(std::string(row.Help)) + ".";
        if (!row.Default.empty() && row.Kind != OptionKind::Flag)
            text += " Default: " + TroffText(std::string(row.Default)) + ".";
        text += "\n";
    }
    return text;
}

std::string ManualOptionList(unsigned command, unsigned frontEnd) {
    std::string text;
    for (const OptionRow& row : OptionTable())
        if (Offered(row, command, frontEnd))
            text += ".BR " + TroffText("--" + std::string(row.Name)) + " ,\n";
    return text;
}

}  // namespace kestrane::cli
