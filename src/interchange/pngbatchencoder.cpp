#include "interchange/pngbatchencoder.h"

// std
#include <algorithm>
#include <new>
#include <system_error>

namespace pictavo {

namespace {
// More workers than this wait for the caller, who decodes and writes.
constexpr unsigned kMostWorkers = 4;
// Pictures on their way per worker: enough to even out small and large ones.
constexpr std::size_t kQueuedPerWorker = 4;

std::optional<Bytes> Encoded(PngEncoder& encoder, const PngRows& rows)
{
    Bytes file;
    try {
        if (encoder.encode(rows, file))
            return file;
    } catch (const std::bad_alloc&) {
        // Reported as a file that could not be made.
    }
    return std::nullopt;
}
} // namespace

PngBatchEncoder::PngBatchEncoder()
{
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1U, kMostWorkers);
    try {
        for (unsigned i = 0; i < count; ++i)
            workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Without a worker the caller makes every file when it takes it.
    }
}

PngBatchEncoder::~PngBatchEncoder()
{
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    workToDo_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void PngBatchEncoder::add(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    std::unique_ptr<Job> job;
    {
        const std::lock_guard guard(lock_);
        if (!spare_.empty()) {
            job = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    if (!job)
        job = std::make_unique<Job>();
    TakeSavedRows(buffer, withAlpha, channels, job->rows);
    job->file.reset();
    job->done = false;
    {
        const std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    workToDo_.notify_one();
}

bool PngBatchEncoder::full() const
{
    const std::lock_guard guard(lock_);
    return jobs_.size() >= std::max<std::size_t>(workers_.size(), 1) * kQueuedPerWorker;
}

bool PngBatchEncoder::empty() const
{
    const std::lock_guard guard(lock_);
    return jobs_.empty();
}

// While the oldest file is still being made, the caller makes the next
// ones itself instead of waiting: on a busy machine the workers may get the
// processor late, and without a worker the caller makes every file.
std::optional<Bytes> PngBatchEncoder::takeOldest()
{
    std::unique_lock guard(lock_);
    while (!jobs_.front()->done) {
        if (started_ < jobs_.size())
            encodeNext(guard, callersEncoder_);
        else
            jobDone_.wait(guard);
    }
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    --started_;
    std::optional<Bytes> file = std::move(job->file);
    spare_.push_back(std::move(job));
    return file;
}

// A started job's rows are its encoder's alone until it is done; its file
// and mark are set under the lock, where takeOldest reads them.
void PngBatchEncoder::encodeNext(std::unique_lock<std::mutex>& guard, PngEncoder& encoder)
{
    Job& job = *jobs_[started_++];
    guard.unlock();
    std::optional<Bytes> file = Encoded(encoder, job.rows);
    guard.lock();
    job.file = std::move(file);
    job.done = true;
    jobDone_.notify_all();
}

void PngBatchEncoder::work()
{
    PngEncoder encoder;
    std::unique_lock guard(lock_);
    for (;;) {
        workToDo_.wait(guard, [this] { return stopping_ || started_ < jobs_.size(); });
        if (stopping_)
            return;
        encodeNext(guard, encoder);
    }
}

} // namespace pictavo
