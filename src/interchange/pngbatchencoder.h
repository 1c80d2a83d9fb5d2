#pragma once
// The PNG files of a folder export, compressed on worker threads while the
// caller decodes the next pictures and writes the finished files: the
// compression is most of a PNG's cost, and one core would make the PNG
// export take twice the time of the BMP export. The files come back in the
// order the pictures went in; each worker keeps one encoder for all of them.

// std
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "interchange/pngwriter.h"

namespace pictavo {

class PngBatchEncoder {
public:
    PngBatchEncoder();
    ~PngBatchEncoder();
    PngBatchEncoder(const PngBatchEncoder&) = delete;
    PngBatchEncoder& operator=(const PngBatchEncoder&) = delete;

    // Takes the picture's saved rows at once: the buffer may change as soon
    // as this returns.
    void add(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels);
    // Enough pictures are on their way to keep every worker busy.
    [[nodiscard]] bool full() const;
    [[nodiscard]] bool empty() const;
    // The file of the oldest picture not yet taken, once it is made; nullopt
    // for a picture without pixels or one libpng gave up on. Only when not
    // empty.
    [[nodiscard]] std::optional<Bytes> takeOldest();

private:
    struct Job {
        PngRows rows;
        std::optional<Bytes> file;
        bool done = false;
    };

    void work();
    void encodeNext(std::unique_lock<std::mutex>& guard, PngEncoder& encoder);

    mutable std::mutex lock_;
    std::condition_variable workToDo_;
    std::condition_variable jobDone_;
    std::deque<std::unique_ptr<Job>> jobs_; // the oldest first
    std::size_t started_ = 0; // of jobs_, from the front
    std::vector<std::unique_ptr<Job>> spare_; // taken jobs, their rows' memory kept
    bool stopping_ = false;
    PngEncoder callersEncoder_;
    std::vector<std::thread> workers_;
};

} // namespace pictavo
