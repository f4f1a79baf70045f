// Workers wait for a generation number to change; each run is one generation.
#include "render/pool.h"

#include <pthread.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <system_error>

ThreadPool::ThreadPool(int threads) {
  workers_.reserve(static_cast<size_t>(threads > 0 ? threads : 0));
  bool refused = false;
  // Workers take no signals (they inherit this mask): one that ends the program is taken by
  // the thread that asked for the picture, which holds it off while a file is being named.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    for (int i = 0; i < threads; ++i) workers_.emplace_back(&ThreadPool::serve, this, i);
  } catch (const std::system_error&) {
    refused = true;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // A system that refused a thread has usually run out of room for stacks, and the work
  // still needs memory of its own: a quarter of the threads it gave go back.
  if (refused && workers_.size() > 1) {
    const size_t keep = std::max<size_t>(1, workers_.size() * 3 / 4);
    {
      const std::lock_guard<std::mutex> held(lock_);
      kept_ = static_cast<int>(keep);
    }
    wake_.notify_all();
    for (size_t i = keep; i < workers_.size(); ++i) workers_[i].join();
    workers_.resize(keep);
  }
}

ThreadPool::~ThreadPool() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

int ThreadPool::size() const { return workers_.empty() ? 1 : static_cast<int>(workers_.size()); }

void ThreadPool::serve(int worker) {
  unsigned seen = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock<std::mutex> held(lock_);
      wake_.wait(held, [&] { return stopping_ || worker >= kept_ || generation_ != seen; });
      if (stopping_ || worker >= kept_) return;
      seen = generation_;
      job = job_;
    }
    (*job)(worker);
    const std::lock_guard<std::mutex> held(lock_);
    if (--running_ == 0) finished_.notify_all();
  }
}

void ThreadPool::run(const std::function<void(int)>& job, const std::function<void()>& tick,
                     std::chrono::milliseconds interval) {
  if (workers_.empty()) {
    job(0);
    if (tick) tick();
    return;
  }
  std::unique_lock<std::mutex> held(lock_);
  job_ = &job;
  running_ = static_cast<int>(workers_.size());
  ++generation_;
  wake_.notify_all();
  for (;;) {
    if (!tick) {
      finished_.wait(held, [&] { return running_ == 0; });
      break;
    }
    if (finished_.wait_for(held, interval, [&] { return running_ == 0; })) break;
    held.unlock();
    tick();
    held.lock();
  }
  job_ = nullptr;
  held.unlock();
  if (tick) tick();
}
