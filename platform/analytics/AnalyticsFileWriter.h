#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/Clock.h"
#include "platform/analytics/AnalyticsCall.h"
#include "platform/analytics/AnalyticsCallQueue.h"

namespace Tovu::Platform {

// Writes the calls of the local analytics clients, one JSON line per call, to
// <data dir>/analytics/<service>.jsonl:
//   {"time":"2026-01-01T00:00:00.000Z","service":"firebase","operation":"log_event","arguments":{...}}
// The time is read from the clock when the call is made, on the caller's thread.
//
// Sending never blocks the frame and never fails for the sender: Write only queues (a bounded queue, see
// AnalyticsCallQueue: when full, the new call is dropped and counted), and one background thread writes the
// queue to the files of every service. The first call after a quiet spell wakes the thread, which then lets
// the burst gather for `batchDelay` (or until the queue is half full, a Flush waits or the writer is
// destroyed) before it touches the disk: the senders of a burst pay for no wake-up and no system call. A line
// that would take a file past `maxFileBytes` first moves the full file to <service>.1.jsonl (replacing the
// older one) and starts a new file; a line longer than the cap goes alone into a fresh file. A file that
// cannot be opened, rotated or written is logged once on the engine console (from the next Write or Flush, on
// the caller's thread: the console is not thread-safe) and its later lines are dropped; the other services'
// files go on. Destruction writes everything still queued, flushes and joins the thread.
class AnalyticsFileWriter {
public:
    struct Settings {
        // Size at which a file is rotated.
        std::size_t maxFileBytes = 1024 * 1024;
        // Calls waiting to be written before new ones are dropped.
        std::size_t queueCapacity = 4096;
        // How long a burst of calls gathers before it is written.
        std::chrono::milliseconds batchDelay{20};
    };

    // Files go to `dataDir`/analytics (made on first write). `clock` (not owned, must outlive the writer)
    // gives the times; null reads the engine's clock (Engine::Time::UtcNow) at each call.
    explicit AnalyticsFileWriter(const std::filesystem::path& dataDir);
    AnalyticsFileWriter(const std::filesystem::path& dataDir, Settings settings,
                        const Engine::IClock* clock = nullptr);
    ~AnalyticsFileWriter();
    AnalyticsFileWriter(const AnalyticsFileWriter&) = delete;
    AnalyticsFileWriter& operator=(const AnalyticsFileWriter&) = delete;

    // Queues the call under the current time. Never throws, never waits for the disk.
    void Write(AnalyticsCall call) noexcept;
    // Blocks until every call queued so far is written and flushed to its file, then logs any file failure.
    void Flush();

    // Calls dropped because the queue was full.
    std::uint64_t DroppedCount() const;
    const std::filesystem::path& folder() const { return folder_; }
    // <folder>/<service>.jsonl and the rotated <folder>/<service>.1.jsonl.
    std::filesystem::path PathOf(const std::string& service) const;
    std::filesystem::path RotatedPathOf(const std::string& service) const;
    const Settings& settings() const { return settings_; }

private:
    struct File;

    void Run();
    void WriteLine(File& file, const std::string& service, const std::string& line);
    bool Open(File& file, const std::string& service);
    void Fail(File& file, const std::string& service, const std::string& what, const std::string& why);
    void ReportFailures() noexcept;
    // The queue size at which the writer stops gathering.
    std::size_t HalfFull() const;

    const std::filesystem::path folder_;
    const Settings settings_;
    const Engine::IClock* clock_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer: calls are waiting, or stop
    std::condition_variable idle_;  // Flush: the queue is written
    AnalyticsCallQueue queue_;
    bool busy_ = false;
    bool stop_ = false;
    bool waiting_ = false;  // the writer sleeps on an empty queue
    int flushWaiters_ = 0;
    bool dropWarned_ = false;
    std::vector<std::string> failures_;  // file failures not yet logged
    std::atomic<bool> hasFailures_{false};

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace Tovu::Platform
