// check_files.cpp: a worker per core takes the next file; a ticker posts each worker's time
// check every few milliseconds and, once a solve has run for a second, asks the workers for
// their status and shows the oldest solve's. Each worker's handler reads only its own solve.
#include "checker/check_files.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "checker/status_text.h"
#include "platform/files.h"
#include "platform/status_line.h"

namespace equalg::checker {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLargestTranscript = std::size_t{64} << 20;
constexpr auto kPollEvery = std::chrono::milliseconds(10);
constexpr auto kStatusEvery = std::chrono::milliseconds(250);
constexpr auto kStatusAfter = std::chrono::seconds(1);

struct Worker {
  core::Requests requests;
  std::atomic<bool> solving{false};
  // The worker's own thread only:
  const core::SolveState* state = nullptr;
  int line = 0;
  Clock::time_point deadline{};
  std::string file;
  double limit = 0;
  int width = 0;
  // Under the status mutex:
  std::mutex* status_mutex = nullptr;
  Clock::time_point started{};
  std::string status;

  static void on_request(void* self) {
    Worker& w = *static_cast<Worker*>(self);
    const std::uint32_t bits = w.requests.pending.exchange(0, std::memory_order_relaxed);
    if (w.state == nullptr) return;
    const Clock::time_point now = Clock::now();
    if (now >= w.deadline) throw check::TimeLimit{};
    if ((bits & core::kStatusRequest) != 0) {
      const std::lock_guard lock(*w.status_mutex);
      const std::chrono::duration<double> seconds = now - w.started;
      w.status = status_text(w.file, w.line, *w.state, seconds.count(), w.limit, w.width);
    }
  }

  void solving_changed(const core::SolveState* s, int at_line) {
    state = s;
    line = at_line;
    {
      const std::lock_guard lock(*status_mutex);
      started = Clock::now();
      status.clear();
    }
    deadline = started + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(limit));
    solving.store(s != nullptr, std::memory_order_relaxed);
  }
};

check::FileReport check_one(Worker& w, const std::string& file,
                            const check::CheckOptions& options) {
  const platform::FileBytes read = file == "-"
                                       ? platform::read_standard_input(kLargestTranscript)
                                       : platform::read_file(file, kLargestTranscript);
  check::FileReport report;
  if (!read.error.empty()) {
    report.problem = "cannot be read: " + read.error;
  } else {
    check::Watch watch;
    watch.step_check = core::StepCheck(w.requests, &Worker::on_request, &w);
    watch.solving = [&w](const core::SolveState* s, int line) { w.solving_changed(s, line); };
    try {
      report = check::check_transcript(read.bytes, options, watch);
    } catch (const std::exception& e) {
      report = {};
      report.problem = std::string("could not be checked: ") + e.what();
    }
  }
  report.file = file;
  return report;
}

}  // namespace

std::vector<check::FileReport> check_files(const std::vector<std::string>& files,
                                           const check::CheckOptions& options, double seconds,
                                           bool show_status) {
  std::vector<check::FileReport> reports(files.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count = std::min<std::size_t>(cores, files.size());

  platform::StatusLine status;
  if (show_status) status = platform::StatusLine(STDERR_FILENO);
  std::mutex status_mutex;
  std::vector<std::unique_ptr<Worker>> workers;
  for (std::size_t i = 0; i < count; ++i) {
    auto w = std::make_unique<Worker>();
    w->limit = seconds;
    w->width = status.width();
    w->status_mutex = &status_mutex;
    workers.push_back(std::move(w));
  }

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::vector<std::thread> threads;
  threads.reserve(workers.size());
  for (const std::unique_ptr<Worker>& w : workers) {
    threads.emplace_back([&, worker = w.get()] {
      for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
        worker->file = files[i];
        reports[i] = check_one(*worker, files[i], options);
        done.fetch_add(1);
      }
    });
  }

  // The ticker, until every worker has ended.
  std::mutex ticker_mutex;
  std::condition_variable ended;
  bool stop = false;
  std::thread ticker([&] {
    Clock::time_point next_status = Clock::now();
    std::unique_lock lock(ticker_mutex);
    while (!ended.wait_for(lock, kPollEvery, [&] { return stop; })) {
      const Clock::time_point now = Clock::now();
      const bool status_due = status.width() > 0 && now >= next_status;
      if (status_due) next_status = now + kStatusEvery;
      const Worker* oldest = nullptr;
      for (const std::unique_ptr<Worker>& w : workers) {
        if (!w->solving.load(std::memory_order_relaxed)) continue;
        w->requests.post(core::kPollRequest);
        if (status_due) w->requests.post(core::kStatusRequest);
        const std::lock_guard status_lock(status_mutex);
        if (!w->status.empty() && now - w->started >= kStatusAfter &&
            (oldest == nullptr || w->started < oldest->started)) {
          oldest = w.get();
        }
      }
      if (status_due) {
        const std::lock_guard status_lock(status_mutex);
        if (oldest != nullptr) {
          std::string text = std::to_string(done.load()) + " of " +
                             std::to_string(files.size()) + " files; " + oldest->status;
          text.resize(std::min(text.size(), static_cast<std::size_t>(status.width())));
          status.show(text);
        } else {
          status.clear();
        }
      }
    }
    status.clear();
  });

  for (std::thread& t : threads) t.join();
  {
    const std::lock_guard lock(ticker_mutex);
    stop = true;
  }
  ended.notify_one();
  ticker.join();
  return reports;
}

}  // namespace equalg::checker
