#pragma once
// The keywords' paragraphs of the docstrings, made from the option table's rows so that help()
// says what --help says, in Python's spelling; and the table itself as kestrane._core._options()
// for the documentation and the tests.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

namespace kestrane::python {

struct KeywordOf {
    std::string_view Option;        // the row's long name
    std::string_view Keyword = {};  // the keyword when it is not the row's KeywordName
};

// A row's help in keyword spelling: "--area grid" becomes "area='grid'", "--angles" "angles".
std::string KeywordHelp(std::string_view help);

// Text in lines of at most 96 characters, each after the first starting with indent.
std::string Paragraph(const std::string& text, std::string_view indent = "");

// One paragraph per keyword: "angles: Number of angles (orientations), 1 to 10000; default 100.",
// wrapped, its continuation lines indented.
std::string KeywordDocs(std::span<const KeywordOf> keywords);
inline std::string KeywordDocs(std::initializer_list<KeywordOf> keywords) {
    return KeywordDocs(std::span<const KeywordOf>(keywords.begin(), keywords.size()));
}

void DeclareOptions(pybind11::module_& module);  // _options

}  // namespace kestrane::python
