#pragma once
// Reading and checking option values by their rows of the option table. A value arrives as the
// user gave it: text from a command line or a field, a number or a flag from Python. Whatever the
// front end, the same value gets the same message; only the option's name is spelt its way.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "run/OptionTable.h"
#include "text/Error.h"

namespace kestrane {

// A value the user gave an option. Text is read by the system's rules with Decimal as the decimal
// separator; Shown is how a message quotes a number or flag (Python's str() of it).
struct OptionValue {
    std::variant<std::string, double, long long, bool> Value;
    std::string Shown;

    static OptionValue Text(std::string text) { return {text, text}; }
};

// How a front end writes an option's name and an option with a value in its messages.
struct OptionSpelling {
    std::string (*Name)(std::string_view option) = nullptr;
    std::string (*Setting)(std::string_view option, std::string_view value) = nullptr;
};

// "--angles", "--average grid"
OptionSpelling CommandLineSpelling();
// "angles", "average='grid'"
OptionSpelling KeywordSpelling();

// A value refused, with its message already spelt: "--precision: 200 is outside the range 0.001
// to 100 (percent)".
class OptionError : public Error {
  public:
    using Error::Error;
};

// The options a user gave, by long name; an option not given takes its row's default.
struct GivenOptions {
    std::map<std::string, OptionValue, std::less<>> Values;
    char Decimal = '.';
    OptionSpelling Spelling = CommandLineSpelling();

    bool Has(std::string_view name) const { return Values.find(name) != Values.end(); }
    void Set(std::string_view name, OptionValue value) {
        Values.insert_or_assign(std::string(name), std::move(value));
    }
};

// The message of a refused value, spelt as the options' front end spells it.
[[noreturn]] void FailOption(const GivenOptions& given, std::string_view name,
                             const std::string& message);

// The value of an option given, or its default (none when the row has no default and the option
// was not given). Each throws OptionError for a value that does not convert, is out of the row's
// range, or is of another kind.
std::optional<long long> IntegerValue(const GivenOptions& given, std::string_view name);
std::optional<double> RealValue(const GivenOptions& given, std::string_view name);
std::string ChoiceValue(const GivenOptions& given, std::string_view name);
std::optional<std::string> TextValue(const GivenOptions& given, std::string_view name);
bool FlagValue(const GivenOptions& given, std::string_view name);

// The same checks of one value by itself, for a front end that reads a field: the message without
// the option's name ("200 is outside the range 0.001 to 100 (percent)"). Throws OptionError.
long long CheckedInteger(const OptionRow& row, const OptionValue& value, char decimal = '.');
double CheckedReal(const OptionRow& row, const OptionValue& value, char decimal = '.');

}  // namespace kestrane
