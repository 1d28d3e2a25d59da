#pragma once
// What the program knows of each kind of thing a user chooses (methods, gases, potentials, radius
// sets, file formats), as plain records made from their rows. kestrane-cli list prints them and
// the Python module hands them over (kestrane.methods() and its kin), so both say exactly what the
// rows hold and neither keeps a list of its own.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

// A value as JSON holds one, so that each front end can turn it into its own without knowing
// the rows.
struct ListValue {
    enum class Type { Null, Bool, Integer, Real, Text, Array, Record };
    Type Kind = Type::Null;
    bool Flag = false;
    long long Integer = 0;
    double Real = 0.0;
    std::string Text;
    std::vector<ListValue> Items;   // an array's items, or a record's values
    std::vector<std::string> Keys;  // a record's keys, one for each of Items, in order

    static ListValue Of(bool flag);
    static ListValue Of(long long integer);
    static ListValue Of(double real);
    static ListValue Of(std::string_view text);
    static ListValue Of(const char* text) { return Of(std::string_view(text)); }
    static ListValue Array(std::vector<ListValue> items = {});
    static ListValue Record();
    // Adds key to a record; returns the record, so that fields chain.
    ListValue& With(std::string key, ListValue value);
    // A record's field; none for a key it lacks.
    const ListValue* Field(std::string_view key) const;
};

// The kinds, in the order the messages name them: methods, gases, potentials, radii, formats.
std::span<const std::string_view> ListKinds();

// "methods, gases, potentials, radii or formats"
std::string ListKindsText();

// An array with one record per row of the kind, in the rows' order; none for a kind ListKinds
// lacks. Each record starts with "name". Methods are listed by their --method choice (the two
// projected areas under "pa").
std::optional<ListValue> ListOf(std::string_view kind);

}  // namespace kestrane
