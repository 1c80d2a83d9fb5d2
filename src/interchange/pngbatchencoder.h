#pragma once
// The PNG files of a folder export, compressed on worker threads while the
// caller decodes the next pictures and writes the finished files: the
// compression is most of a PNG's cost, and one core would make the PNG
// export take twice the time of the BMP export. The files come back in the
// order the pictures went in; each worker keeps one encoder for all of them.
// Pictures travel in groups, so the threads meet once per group, not once per
// picture.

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
    // As many pictures are on their way as may be: the caller takes the
    // oldest before it adds another one.
    [[nodiscard]] bool full() const;
    [[nodiscard]] bool empty() const;
    // The oldest picture not yet taken is made, so takeOldest gives it at once.
    [[nodiscard]] bool oldestDone() const;
    // The file of the oldest picture not yet taken, once it is made; nullopt
    // for a picture without pixels or one libpng gave up on. Only when not
    // empty.
    [[nodiscard]] std::optional<Bytes> takeOldest();

private:
    struct Group {
        std::vector<PngRows> rows; // more than count when the group was used before
        std::vector<std::optional<Bytes>> files;
        std::size_t count = 0;
        bool done = false;
    };

    void send();
    void work();
    void encodeNext(std::unique_lock<std::mutex>& guard, PngEncoder& encoder);

    // The caller's alone.
    std::unique_ptr<Group> filling_;
    std::unique_ptr<Group> taking_;
    std::size_t taken_ = 0; // of taking_
    std::size_t onTheirWay_ = 0; // pictures added and not taken
    std::vector<std::unique_ptr<Group>> spare_; // their rows' memory kept
    PngEncoder callersEncoder_;

    // Shared, under the lock.
    mutable std::mutex lock_;
    std::condition_variable workToDo_;
    std::condition_variable groupDone_;
    std::deque<std::unique_ptr<Group>> sent_; // the oldest first
    std::size_t started_ = 0; // of sent_, from the front
    int idleWorkers_ = 0;
    bool callerWaits_ = false;
    bool stopping_ = false;

    std::vector<std::thread> workers_;
};

} // namespace pictavo
