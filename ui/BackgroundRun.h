#pragma once
// A long computation on a worker thread while the window stays responsive: the calling (window)
// thread runs the event loop and looks at the work every few tens of milliseconds, as the grid
// scan yields once per orientation. The call returns when the work has ended.

#include <functional>
#include <stop_token>

namespace kestrane {

// Runs work(stop) on a worker thread. Meanwhile the calling thread runs its event loop and calls
// look() at once and then every intervalMs; look() returning false asks the work to stop. An
// exception thrown by the work passes out of this call after the thread has ended. When the event
// loop is told to quit (the application ends), the work is asked to stop and waited for.
void RunInBackground(const std::function<void(std::stop_token)>& work,
                     const std::function<bool()>& look, int intervalMs = 50);

// Holds a flag raised for as long as it lives, such as the window's "a scan is running", and lowers
// it however the scope is left.
class RaisedFlag {
  public:
    explicit RaisedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RaisedFlag() { flag_ = false; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

  private:
    bool& flag_;
};

}  // namespace kestrane
