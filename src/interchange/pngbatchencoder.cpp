#include "interchange/pngbatchencoder.h"

// std
#include <algorithm>
#include <new>
#include <system_error>

namespace pictavo {

namespace {
// More workers than this wait for the caller, who decodes and writes.
constexpr unsigned kMostWorkers = 4;
constexpr std::size_t kGroupSize = 8;
// Groups on their way per worker: enough to even out small and large
// pictures, and to let the caller go on while a worker waits for the
// processor.
constexpr std::size_t kGroupsPerWorker = 2;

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
    if (!filling_) {
        if (spare_.empty()) {
            filling_ = std::make_unique<Group>();
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
        filling_->count = 0;
        filling_->done = false;
    }
    Group& group = *filling_;
    if (group.rows.size() == group.count)
        group.rows.emplace_back();
    TakeSavedRows(buffer, withAlpha, channels, group.rows[group.count++]);
    ++onTheirWay_;
    if (group.count == kGroupSize)
        send();
}

void PngBatchEncoder::send()
{
    bool idleWorker = false;
    {
        const std::lock_guard guard(lock_);
        sent_.push_back(std::move(filling_));
        idleWorker = idleWorkers_ > 0;
    }
    // A busy worker finds the group when it is done with its own.
    if (idleWorker)
        workToDo_.notify_one();
}

bool PngBatchEncoder::full() const
{
    return onTheirWay_ >= std::max<std::size_t>(workers_.size(), 1) * kGroupsPerWorker * kGroupSize;
}

bool PngBatchEncoder::empty() const
{
    return onTheirWay_ == 0;
}

bool PngBatchEncoder::oldestDone() const
{
    if (taking_ && taken_ < taking_->count)
        return true;
    const std::lock_guard guard(lock_);
    return !sent_.empty() && sent_.front()->done;
}

// While the oldest group is still being made, the caller makes the next ones
// itself instead of waiting: on a busy machine the workers may get the
// processor late, and without a worker the caller makes every file.
std::optional<Bytes> PngBatchEncoder::takeOldest()
{
    if (!taking_ || taken_ == taking_->count) {
        if (taking_)
            spare_.push_back(std::move(taking_));
        std::unique_lock guard(lock_);
        if (sent_.empty()) {
            guard.unlock();
            send();
            guard.lock();
        }
        while (!sent_.front()->done) {
            if (started_ < sent_.size()) {
                encodeNext(guard, callersEncoder_);
            } else {
                callerWaits_ = true;
                groupDone_.wait(guard);
                callerWaits_ = false;
            }
        }
        taking_ = std::move(sent_.front());
        sent_.pop_front();
        --started_;
        taken_ = 0;
    }
    --onTheirWay_;
    return std::move(taking_->files[taken_++]);
}

// A started group's rows are its encoder's alone until it is done; its files
// and mark are set under the lock, where takeOldest reads them.
void PngBatchEncoder::encodeNext(std::unique_lock<std::mutex>& guard, PngEncoder& encoder)
{
    Group& group = *sent_[started_++];
    guard.unlock();
    std::vector<std::optional<Bytes>> files;
    files.reserve(group.count);
    for (std::size_t i = 0; i < group.count; ++i)
        files.push_back(Encoded(encoder, group.rows[i]));
    guard.lock();
    group.files = std::move(files);
    group.done = true;
    if (callerWaits_)
        groupDone_.notify_one();
}

void PngBatchEncoder::work()
{
    PngEncoder encoder;
    std::unique_lock guard(lock_);
    for (;;) {
        ++idleWorkers_;
        workToDo_.wait(guard, [this] { return stopping_ || started_ < sent_.size(); });
        --idleWorkers_;
        if (stopping_)
            return;
        encodeNext(guard, encoder);
    }
}

} // namespace pictavo
