#include "run/OrientationLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/ScanTexts.h"
#include "run/RunErrors.h"

namespace kestrane {

namespace {

namespace fs = std::filesystem;

// A name beside the target that no other run picks: hidden, with the process, a counter and a
// random part.
std::string TemporaryName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return (folder / ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                      std::to_string(salt) + "." + std::to_string(counter++) + ".tmp"))
        .string();
}

// Whether file is where standard output or error goes (--log /dev/stdout): replacing it would send
// the results into a file no longer in the folder.
bool IsStandardStream(const struct stat& file) {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino)
            return true;
    }
    return false;
}

}  // namespace

std::string OrientationLogText(const CrossSectionResult& result) {
    std::string text = std::string(OrientationLogHeader) + "\r\n";
    const std::vector<double> means = RunningMeans(result.Areas);
    for (std::size_t i = 0; i < result.Areas.size(); ++i)
        text += OrientationLogRow(static_cast<int>(i + 1), result.Orientations[i].Alpha,
                                  result.Orientations[i].Beta, result.Areas[i], means[i]) +
                "\r\n";
    return text;
}

OrientationLogFile::OrientationLogFile(std::string path) : path_(std::move(path)), target_(path_) {
    // Through a link the log replaces the file linked to, as writing through it would.
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target_, error))) {
        const fs::path resolved = fs::weakly_canonical(target_, error);
        if (!error) target_ = resolved.string();
    }
    if (fs::path(target_).filename().empty()) Fail(EISDIR);  // "folder/"

    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) Fail(EISDIR);
    // Renaming would replace a file the user cannot write; refuse it as writing would.
    if (exists && access(target_.c_str(), W_OK) != 0) Fail(errno);
    if (exists && (!S_ISREG(existing.st_mode) || IsStandardStream(existing))) {
        fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) Fail(errno);
        return;
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(target_);
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int reason = errno;
            temporary_.clear();
            Fail(reason);
        }
    }
    // A log that replaces another keeps its permissions.
    if (exists) fchmod(fd_, existing.st_mode & 07777);
}

OrientationLogFile::~OrientationLogFile() {
    Discard();
}

void OrientationLogFile::Commit(const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = write(fd_, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) Fail(count < 0 ? errno : EIO);
        written += static_cast<std::size_t>(count);
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail(errno);
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
        temporary_.clear();
    }
}

void OrientationLogFile::Fail(int error) {
    Discard();
    throw OutputFileError(
        path_, "cannot write the orientation log: " + std::generic_category().message(error));
}

void OrientationLogFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace kestrane
