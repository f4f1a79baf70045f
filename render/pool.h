// A pool of threads that lives across pictures, so that many pictures in one process (a
// movie's frames, a test's cases) start no thread each.
#pragma once

#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool {
 public:
  // Starts up to `threads` workers; where the system starts fewer (a limit on processes or
  // memory), the pool has those, and with none the calling thread does the work.
  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // How many run a job at once (at least 1).
  int size() const;
  // Runs job(worker) once for each worker 0 .. size() - 1, all at once, and returns when every
  // one has returned. While it waits, the calling thread calls tick every interval when one
  // is given. One run at a time; job must not throw.
  void run(const std::function<void(int worker)>& job, const std::function<void()>& tick = {},
           std::chrono::milliseconds interval = std::chrono::milliseconds(100));

 private:
  void serve(int worker);

  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;  // under lock_
  unsigned generation_ = 0;                        // under lock_: one more each run
  int running_ = 0;                                // under lock_
  int kept_ = INT_MAX;                             // under lock_: workers from this one on leave
  bool stopping_ = false;                          // under lock_
};
