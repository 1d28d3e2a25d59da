#pragma once
// Where the test files are: the project's own fixtures under KESTRANE_TEST_DATA, and the
// third-party files under KESTRANE_SHARED_DATA, which a checkout may lack.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestrane::test {

inline std::string TestDataPath(const std::string& relative) {
    return std::string(KESTRANE_TEST_DATA) + "/" + relative;
}

inline std::string SharedDataPath(const std::string& relative) {
    return std::string(KESTRANE_SHARED_DATA) + "/" + relative;
}

inline bool SharedDataPresent(const std::string& relative) {
    return std::filesystem::is_regular_file(SharedDataPath(relative));
}

// The bytes of a file, or empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder for the current test's files.
inline std::filesystem::path ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const auto folder = std::filesystem::temp_directory_path() / "kestrane-tests" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace kestrane::test

// Skips the current test, saying which file is missing, when a shared-data file is absent.
#define KESTRANE_REQUIRE_SHARED_DATA(relative)                                                \
    do {                                                                                      \
        if (!::kestrane::test::SharedDataPresent(relative))                                   \
            GTEST_SKIP() << "shared data file " << ::kestrane::test::SharedDataPath(relative) \
                         << " is absent (the folder ../shared/data beside the checkout)";     \
    } while (false)
