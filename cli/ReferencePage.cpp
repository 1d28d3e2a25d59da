/*
 * Writes Markdown reference text from the program's own declarations: a command's synopsis and
 * option list, and a table of file formats. The options come from the CLI11 command, and RowOf
 * links each to its row in the option table, which supplies choices, range and default.
 * SynopsisWords feeds both the one-line synopsis and the wrapped one on the page, so the two hold
 * the same words.
 */
#include "cli/ReferencePage.h"

#include <algorithm>
#include <vector>

#include "readers/FormatTable.h"
#include "run/OptionTable.h"

namespace kestrane::cli {

namespace {

// The option must have a long name, as front() on an empty list is undefined; callers rule out
// positionals first.
std::string LongName(const CLI::Option& option) {
    return option.get_lnames().front();
}

// The row an option was declared from; none for one declared by hand, as --json, or list's
// --format, which shares its name with sigma's row but not its choices.
const OptionRow* RowOf(const CLI::Option& option) {
    for (const OptionRow& row : OptionTable())
        if (row.Name == LongName(option) && row.Help == option.get_description()) return &row;
    return nullptr;
}

bool IsPositional(const CLI::Option& option) {
    return option.get_lnames().empty();
}

// What follows the option's name in the synopsis: its choices, its value's name, or nothing.
std::string ValueText(const CLI::Option& option, const OptionRow* row) {
    // The row's kind decides when there is a row; otherwise CLI11's own type does, where a maximum
    // size of 0 means the option takes no value.
    if (row) {
        if (row->Kind == OptionKind::Flag) return "";
        if (row->Kind == OptionKind::Choice) {
            std::string text;
            for (const std::string_view choice : row->Choices)
                text += (text.empty() ? "" : "|") + std::string(choice);
            return " " + text;
        }
        return " " + std::string(row->ValueName);
    }
    return option.get_type_size_max() == 0 ? "" : " " + option.get_type_name();
}

std::string PositionalText(const CLI::Option& option) {
    return option.get_name() + (option.get_items_expected_max() > 1 ? "..." : "");
}

std::vector<std::string> SynopsisWords(const CLI::App& command, std::string_view program) {
    std::vector<std::string> words{std::string(program)};
    // A command whose name is the program's own is not named twice.
    if (command.get_name() != program) words.push_back(command.get_name());
    const auto options = command.get_options();
    for (const CLI::Option* option : options)
        if (IsPositional(*option)) words.push_back(PositionalText(*option));
    for (const CLI::Option* option : options) {
        if (IsPositional(*option) || LongName(*option) == "help") continue;
        const std::string word = "--" + LongName(*option) + ValueText(*option, RowOf(*option));
        // Square brackets mark what may be left out. Option and value form one word, so wrapping
        // does not part them.
        words.push_back(option->get_required() ? word : "[" + word + "]");
    }
    return words;
}

std::string Joined(const std::vector<std::string_view>& items) {
    std::string text;
    // Backslashes are literal inside a code span, so items go in without MarkdownText.
    for (const std::string_view item : items)
        text += (text.empty() ? "" : ", ") + ("`" + std::string(item) + "`");
    return text;
}

}  // namespace

std::string MarkdownText(std::string_view text) {
    std::string markdown;
    for (const char c : text) {
        // '|' is included because it would end a table cell: "a|b_c" becomes "a\|b\_c".
        if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos) markdown += '\\';
        markdown += c;
    }
    return markdown;
}

std::string ReferenceSynopsis(const CLI::App& command, std::string_view program) {
    std::string line;
    for (const std::string& word : SynopsisWords(command, program))
        line += (line.empty() ? "" : " ") + word;
    return line;
}

std::string ReferencePage(const CLI::App& command, std::string_view program) {
    // The synopsis wrapped at whole words, so that the block reads without scrolling.
    constexpr std::size_t Width = 96;
    std::string page = "```text\n", line;
    for (const std::string& word : SynopsisWords(command, program)) {
        // The 1 is the joining space. An empty line is not broken off, so a word longer than Width
        // gets a line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > Width) {
            page += line + "\n";
            // Three spaces plus the joining space indent continuation lines by four.
            line = "   ";
        }
        line += (line.empty() ? "" : " ") + word;
    }
    page += line + "\n```\n\n";

    for (const CLI::Option* option : command.get_options()) {
        if (!IsPositional(*option) && LongName(*option) == "help") continue;
        // Positionals are not looked up, as RowOf needs a long name.
        const OptionRow* row = IsPositional(*option) ? nullptr : RowOf(*option);
        const std::string term = IsPositional(*option)
                                     ? PositionalText(*option)
                                     : "--" + LongName(*option) + ValueText(*option, row);
        // A term followed by a line opening with ": " is a definition list entry in the Markdown
        // dialects that have them.
        page += "`" + term + "`\n: " + MarkdownText(option->get_description()) + ".";
        if (row) {
            if (row->Kind == OptionKind::Choice)
                page += " One of " + Joined({row->Choices.begin(), row->Choices.end()}) + ".";
            // Most help texts already say their range.
            if (const std::string range = RangeText(*row);
                !range.empty() && row->Help.find(range) == std::string_view::npos)
                page += " Range: " + MarkdownText(range) + ".";
            // An empty default counts as none, and a flag's default is left out even when its row
            // has one.
            if (!row->Default.empty() && row->Kind != OptionKind::Flag)
                page += " Default: `" + std::string(row->Default) + "`.";
            if (option->get_required()) page += " Required.";
        }
        page += "\n\n";
    }
    return page;
}

std::string FormatReferenceTable() {
    std::string table =
        "| format | extensions | a file may hold | MIME types |\n|---|---|---|---|\n";
    for (const FormatEntry& entry : FileFormats()) {
        std::vector<std::string_view> extensions;
        // An extension the entry lists more than once is shown once, at its first place.
        for (const FormatExtension& extension : entry.Extensions)
            if (std::find(extensions.begin(), extensions.end(), extension.Extension) ==
                extensions.end())
                extensions.push_back(extension.Extension);
        std::vector<std::string> holds;
        // This item is always present, so the cell is never empty; the ones below are added only
        // where the entry has them.
        holds.push_back(entry.SeveralStructures ? "several structures" : "one structure");
        if (entry.AllTablesOnRequest) holds.push_back("every orientation table on request");
        if (entry.Energies) holds.push_back("energies");
        if (entry.Layouts) holds.push_back("a layout you choose");
        if (entry.Filters) holds.push_back("hydrogens, water and hetero groups to leave out");
        if (entry.MayBeGzipped) holds.push_back("gzip compression");
        std::string held;
        for (const std::string& item : holds) held += (held.empty() ? "" : "; ") + item;
        table += "| " + MarkdownText(entry.Name) + " | " + Joined(extensions) + " | " + held +
                 " | " + (entry.MimeTypes.empty() ? "" : Joined(entry.MimeTypes)) + " |\n";
    }
    return table;
}

}  // namespace kestrane::cli
