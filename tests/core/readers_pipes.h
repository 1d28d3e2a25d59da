#pragma once
// Inputs that can be read only once, for the tests of the readers and of the window: a named pipe
// with a writer, and a pipe named through a link as standard input is.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace kestrane::test {

// Gives text to the first reader of a named pipe; then, until it is destroyed, opens the pipe for
// every further reader and gives it nothing, so that a second opening reads an empty file instead
// of waiting for ever.
class FifoWriter {
  public:
    FifoWriter(std::string path, std::string text)
        : thread_([this, path = std::move(path), text = std::move(text)] {
              const int first = ::open(path.c_str(), O_WRONLY);
              if (first >= 0) {
                  for (std::size_t done = 0; done < text.size();) {
                      const ssize_t count = ::write(first, text.data() + done, text.size() - done);
                      if (count <= 0) break;
                      done += static_cast<std::size_t>(count);
                  }
                  ::close(first);
              }
              while (!stop_) {
                  const int again = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (again >= 0)
                      ::close(again);
                  else
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~FifoWriter() {
        stop_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Data piped into the program and named through a link to its standard input: the link opens the
// same pipe again, so only the first reading gets the data.
class PipeBehindALink {
  public:
    PipeBehindALink(const std::filesystem::path& link, std::string text) {
        if (::pipe(ends_) != 0) throw std::runtime_error("pipe");
        std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(ends_[0]), link);
        writer_ = std::thread([this, text = std::move(text)] {
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t count = ::write(ends_[1], text.data() + done, text.size() - done);
                if (count <= 0) break;
                done += static_cast<std::size_t>(count);
            }
            ::close(ends_[1]);
        });
    }
    ~PipeBehindALink() {
        writer_.join();
        ::close(ends_[0]);
    }

  private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};

}  // namespace kestrane::test
