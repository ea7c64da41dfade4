/*
 * Carries analytics calls from the senders' threads to per-service files through one locked queue
 * and one writer thread. Write stamps and queues a call; Run takes the whole queue as a batch,
 * then formats and appends each line without holding the lock, so senders never wait for the disk.
 * mutex_ guards the queue, the flags and failures_, while the open files belong to Run alone. File
 * failures travel the other way: Fail stores the message, and ReportFailures logs it on the thread
 * of a later Write, Flush or destructor.
 */
#include "platform/analytics/AnalyticsFileWriter.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/device/Console.h"
#include "engine/time/IsoTime.h"
#include "engine/time/Time.h"

namespace Tovu::Platform {

namespace {

using Json = nlohmann::ordered_json;

// Takes the arguments out of the item: they are written once.
std::string LineOf(AnalyticsCallQueue::Item& item) {
    Json line = Json::object();
    line["time"] = Engine::FormatIsoUtcMillis(item.time);
    line["service"] = item.call.service;
    line["operation"] = item.call.operation;
    line["arguments"] = std::move(item.call.arguments);
    // Indent -1 keeps the call on one line, and the replace handler turns invalid UTF-8 into
    // U+FFFD where the default would throw and lose the line.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// One service's file, touched by the writer thread only.
struct AnalyticsFileWriter::File {
    std::FILE* handle = nullptr;
    // Bytes found when the file was opened plus the lines written since; compared with the cap.
    std::uintmax_t size = 0;
    bool failed = false;
};

AnalyticsFileWriter::AnalyticsFileWriter(const std::filesystem::path& dataDir)
    : AnalyticsFileWriter(dataDir, Settings{}) {}

AnalyticsFileWriter::AnalyticsFileWriter(const std::filesystem::path& dataDir, Settings settings,
                                         const Engine::IClock* clock)
    : folder_(dataDir / "analytics"),
      settings_(settings),
      clock_(clock),
      queue_(settings.queueCapacity),
      thread_([this] { Run(); }) {}

AnalyticsFileWriter::~AnalyticsFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The join comes before the report so that failures of the last batch are logged too.
    thread_.join();
    ReportFailures();
}

void AnalyticsFileWriter::Write(AnalyticsCall call) noexcept {
    try {
        const Engine::UtcTime now = clock_ ? clock_->UtcNow() : Engine::Time::UtcNow();
        bool firstDrop = false;
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            if (!queue_.Push({now, std::move(call)}) && !dropWarned_) {
                dropWarned_ = true;
                firstDrop = true;
            }
            // While the thread gathers or writes, a queue under half full needs no wake-up: the
            // thread looks at the queue again before it sleeps.
            wake = waiting_ || queue_.Size() >= HalfFull();
        }
        if (wake) {
            wake_.notify_one();
        }
        if (firstDrop) {
            Engine::Console::Warning("Analytics writer queue is full (" + std::to_string(queue_.Capacity()) +
                                     " calls); new calls are dropped until it drains");
        }
        ReportFailures();
    } catch (...) {
        // Analytics never fails the sender.
    }
}

void AnalyticsFileWriter::Flush() {
    {
        std::unique_lock lock(mutex_);
        ++flushWaiters_;
        wake_.notify_one();
        // An empty queue is not enough: Run empties it before writing, and busy_ covers that batch
        // until it is flushed.
        idle_.wait(lock, [this] { return queue_.Empty() && !busy_; });
        --flushWaiters_;
    }
    ReportFailures();
}

std::size_t AnalyticsFileWriter::HalfFull() const {
    // Rounds up, so capacity 5 gives 3 and capacity 1 gives 1; a result of 0 would end every
    // gathering at once.
    return (queue_.Capacity() + 1) / 2;
}

std::uint64_t AnalyticsFileWriter::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.DroppedCount();
}

std::filesystem::path AnalyticsFileWriter::PathOf(const std::string& service) const {
    return folder_ / (service + ".jsonl");
}

std::filesystem::path AnalyticsFileWriter::RotatedPathOf(const std::string& service) const {
    return folder_ / (service + ".1.jsonl");
}

void AnalyticsFileWriter::Run() {
    std::map<std::string, File> files;
    for (;;) {
        std::deque<AnalyticsCallQueue::Item> batch;
        {
            std::unique_lock lock(mutex_);
            waiting_ = true;
            wake_.wait(lock, [this] { return stop_ || !queue_.Empty(); });
            waiting_ = false;
            // The wait releases the lock, so senders keep queueing while the burst gathers.
            wake_.wait_for(lock, settings_.batchDelay,
                           [this] { return stop_ || flushWaiters_ > 0 || queue_.Size() >= HalfFull(); });
            if (queue_.Empty()) {
                break;  // stopping, and everything queued is written
            }
            batch = queue_.TakeAll();
            // Set under the same lock as TakeAll, so Flush cannot see an empty queue and an idle
            // writer while lines are still unwritten.
            busy_ = true;
        }
        for (auto& item : batch) {
            try {
                WriteLine(files[item.call.service], item.call.service, LineOf(item));
            } catch (...) {
                // A line that cannot even be formatted is lost alone.
            }
        }
        for (auto& [service, file] : files) {
            // Flushing once per batch, before busy_ clears, means a returning Flush finds the
            // lines handed over and any failure already stored.
            if (file.handle && std::fflush(file.handle) != 0) {
                Fail(file, service, "written", std::strerror(errno));
            }
        }
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
    for (auto& [service, file] : files) {
        if (file.handle) {
            std::fclose(file.handle);
        }
    }
    {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }
    idle_.notify_all();
}

void AnalyticsFileWriter::WriteLine(File& file, const std::string& service, const std::string& line) {
    if (file.failed) {
        return;
    }
    if (!file.handle && !Open(file, service)) {
        return;
    }
    const std::uintmax_t bytes = line.size() + 1;
    // With a cap of 100 and 60 bytes held, a 40-byte line still fits and a 41-byte one rotates.
    // The size > 0 test keeps an overlong line from rotating an empty file.
    if (file.size > 0 && file.size + bytes > settings_.maxFileBytes) {
        std::fclose(file.handle);
        // Cleared so that Fail, if the rename fails, does not close the handle a second time.
        file.handle = nullptr;
        std::error_code ec;
        std::filesystem::rename(PathOf(service), RotatedPathOf(service), ec);
        if (ec) {
            Fail(file, service, "rotated", ec.message());
            return;
        }
        if (!Open(file, service)) {
            return;
        }
    }
    if (std::fwrite(line.data(), 1, line.size(), file.handle) != line.size() ||
        std::fputc('\n', file.handle) == EOF) {
        Fail(file, service, "written", std::strerror(errno));
        return;
    }
    file.size += bytes;
}

bool AnalyticsFileWriter::Open(File& file, const std::string& service) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto path = PathOf(service);
    // Append mode keeps the lines of earlier runs, and binary mode keeps the newline at the one
    // byte WriteLine counts.
    file.handle = std::fopen(path.c_str(), "ab");
    if (!file.handle) {
        Fail(file, service, "opened", std::strerror(errno));
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    file.size = ec ? 0 : size;
    return true;
}

// Locks mutex_ itself, so the caller must not hold it. The failed mark is never cleared, which
// keeps it to one message per service.
void AnalyticsFileWriter::Fail(File& file, const std::string& service, const std::string& what,
                               const std::string& why) {
    if (file.handle) {
        std::fclose(file.handle);
        file.handle = nullptr;
    }
    file.failed = true;
    std::lock_guard lock(mutex_);
    failures_.push_back("Analytics file " + PathOf(service).string() + " cannot be " + what + " (" + why +
                        "); its later lines are dropped");
    hasFailures_.store(true, std::memory_order_release);
}

void AnalyticsFileWriter::ReportFailures() noexcept {
    if (!hasFailures_.load(std::memory_order_acquire)) {
        return;
    }
    try {
        std::vector<std::string> failures;
        {
            std::lock_guard lock(mutex_);
            failures.swap(failures_);
            // Lowered under the lock that Fail holds to raise it, so a failure stored after the
            // swap raises it again and is not missed.
            hasFailures_.store(false, std::memory_order_relaxed);
        }
        for (const auto& failure : failures) {
            Engine::Console::Error(failure);
        }
    } catch (...) {
    }
}

}  // namespace Tovu::Platform
