#include "extraction/embeddedscanner.h"

// std
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "extraction/bytepairsearch.h"
#include "foundations/hextext.h"

namespace pictavo {

namespace {
bool FillByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x00 || byte == 0xFF;
}

// Zero and 0xFF fill erased and unused flash: the pair of the marker with
// the fewest of them stops a search least often.
std::size_t BestPair(std::string_view marker)
{
    std::size_t best = 0;
    int bestFill = 3;
    for (std::size_t i = 0; i + 1 < marker.size(); ++i) {
        const int fill = int { FillByte(marker[i]) } + int { FillByte(marker[i + 1]) };
        if (fill < bestFill) {
            best = i;
            bestFill = fill;
        }
    }
    return best;
}

// What a marker search looks for before it compares the whole marker: a
// pair of the marker's bytes side by side, or its one byte.
class Prefilter {
public:
    explicit Prefilter(std::string_view marker)
        : index_(BestPair(marker)), paired_(marker.size() > 1), first_(static_cast<std::uint8_t>(marker[index_])),
          second_(paired_ ? static_cast<std::uint8_t>(marker[index_ + 1]) : 0)
    {
    }

    // Where in the marker the looked-for bytes stand.
    [[nodiscard]] std::size_t index() const { return index_; }

    // The first of the positions [first, last) where the looked-for bytes
    // start; last when there is none. Reads the marker's bytes after the
    // looked-for one at last - 1.
    [[nodiscard]] const std::uint8_t* find(const std::uint8_t* first, const std::uint8_t* last) const
    {
        if (paired_)
            return FindBytePair(first, last, first_, second_);
        const void* hit = std::memchr(first, first_, static_cast<std::size_t>(last - first));
        return hit == nullptr ? last : static_cast<const std::uint8_t*>(hit);
    }

private:
    std::size_t index_;
    bool paired_;
    std::uint8_t first_;
    std::uint8_t second_;
};

// Occurrences of one marker, searched forward from positions that never move
// back; the last answer is kept, so each byte is searched about once. The
// input is read through a buffer of its own, so the memory the search takes
// does not grow with the input.
constexpr std::int64_t kFirstRead = 4096;

class MarkerFinder {
public:
    MarkerFinder(const RandomAccessBytes& input, std::string_view marker, std::size_t bufferSize)
        : input_(input), marker_(marker), prefilter_(marker), buffer_(bufferSize)
    {
    }

    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(marker_.size()); }

    // The first position at or after from where the whole marker lies inside
    // the input; the input's size when there is none.
    [[nodiscard]] std::int64_t next(std::int64_t from)
    {
        if (!cached(from)) {
            cachedFrom_ = from;
            cachedAt_ = search(from, input_.size());
        }
        return cachedAt_;
    }

    // The same, for a marker that must end by limit: only the bytes up to
    // limit are read. The input's size when there is none.
    [[nodiscard]] std::int64_t nextBefore(std::int64_t from, std::int64_t limit)
    {
        if (cached(from))
            return cachedAt_ + length() <= limit ? cachedAt_ : input_.size();
        const std::int64_t found = search(from, limit);
        if (found < input_.size()) {
            cachedFrom_ = from;
            cachedAt_ = found;
        }
        return found;
    }

private:
    [[nodiscard]] bool cached(std::int64_t from) const
    {
        return cachedFrom_ >= 0 && from >= cachedFrom_ && from <= cachedAt_;
    }

    [[nodiscard]] std::int64_t bufferEnd() const { return bufferStart_ + static_cast<std::int64_t>(buffered_); }

    // The buffer then holds at least the marker's length from position on,
    // read no further than limit; false when the input ends earlier (it may
    // have shrunk since it was opened).
    // A search reads little at first and more with every read it needs: most
    // searches for an end find it within a few bytes, while a search that
    // goes through the input reads it in the buffer's whole size.
    bool load(std::int64_t position, std::int64_t limit)
    {
        if (position >= bufferStart_ && position + length() <= bufferEnd())
            return true;
        bufferStart_ = position;
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(limit - position, readSize_));
        buffered_ = input_.readAt(position, { buffer_.data(), wanted });
        readSize_ = std::min(readSize_ * 2, std::ssize(buffer_));
        return position + length() <= bufferEnd();
    }

    [[nodiscard]] std::int64_t search(std::int64_t from, std::int64_t limit)
    {
        const std::int64_t size = input_.size();
        const std::int64_t lastStart = std::min(limit, size) - length();
        const auto anchor = static_cast<std::int64_t>(prefilter_.index());
        std::int64_t position = from;
        readSize_ = std::min(kFirstRead, std::ssize(buffer_));
        while (position <= lastStart && load(position, limit)) {
            // Only starts whose whole marker lies in the buffer are looked at
            // here; the next load begins at the first one that does not.
            const std::int64_t limit = std::min(lastStart, bufferEnd() - length());
            const std::uint8_t* base = buffer_.data() + anchor; // the marker at bufferStart_
            const std::uint8_t* end = base + (limit - bufferStart_) + 1;
            const std::uint8_t* hit = prefilter_.find(base + (position - bufferStart_), end);
            if (hit == end) {
                position = limit + 1;
                continue;
            }
            const std::int64_t candidate = bufferStart_ + (hit - base);
            if (std::memcmp(buffer_.data() + (candidate - bufferStart_), marker_.data(), marker_.size()) == 0)
                return candidate;
            position = candidate + 1;
        }
        return size;
    }

    const RandomAccessBytes& input_;
    std::string_view marker_;
    Prefilter prefilter_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t buffered_ = 0;
    std::int64_t readSize_ = 0;
    std::int64_t cachedFrom_ = -1;
    std::int64_t cachedAt_ = 0;
};

class Scanner {
public:
    Scanner(const RandomAccessBytes& input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks,
        std::size_t bufferSize)
        : size_(input.size()), kind_(kind), callbacks_(callbacks), starts_(input, kind.startMarker, bufferSize),
          ends_(input, kind.endMarker, bufferSize),
          // Consecutive windows share Ls + 1 bytes, so a start cut by an edge
          // lies whole in the next window.
          step_(kScanWindow - 1 - starts_.length())
    {
    }

    void run()
    {
        std::int64_t window = 0;
        for (;;) {
            window = firstWindowWorthSearching(window);
            const std::optional<std::int64_t> next = searchWindow(window);
            if (!next)
                return;
            window = *next;
        }
    }

private:
    [[nodiscard]] std::int64_t windowEnd(std::int64_t window) const { return std::min(window + kScanWindow, size_); }

    [[nodiscard]] bool inWindow(std::int64_t position, const MarkerFinder& marker, std::int64_t window) const
    {
        return position + marker.length() <= windowEnd(window);
    }

    // A window that holds no start marker, and no end marker while a file is
    // open, only moves the window on by one step; those are passed over up to
    // the first window that can hold the next marker, or the last window.
    [[nodiscard]] std::int64_t firstWindowWorthSearching(std::int64_t window)
    {
        std::int64_t needed = starts_.next(window) + starts_.length();
        if (open_)
            needed = std::min(needed, ends_.next(window) + ends_.length());
        const std::int64_t target = std::min(needed, size_);
        const std::int64_t shortfall = target - kScanWindow - window;
        if (shortfall <= 0)
            return window;
        return window + (shortfall + step_ - 1) / step_ * step_;
    }

    // One step of the window search; the next window's offset, or nullopt
    // when no bytes remain to be searched.
    [[nodiscard]] std::optional<std::int64_t> searchWindow(std::int64_t window)
    {
        const std::int64_t start = starts_.next(window);
        const bool hasStart = inWindow(start, starts_, window);
        // An end matters here only inside the window: searching further
        // would read the input a second time.
        std::int64_t end = ends_.nextBefore(window, windowEnd(window));
        bool hasEnd = inWindow(end, ends_, window);
        if (hasStart && hasEnd && end < start) {
            if (open_ && !close(end))
                return std::nullopt;
            report(window);
            return following(end + ends_.length());
        }
        if (hasStart) {
            // A later start replaces an open one; the window then begins at it.
            openAt_ = start;
            open_ = true;
            window = start;
            end = ends_.nextBefore(window, windowEnd(window));
            hasEnd = inWindow(end, ends_, window);
        }
        report(window);
        if (hasEnd && open_) {
            if (!close(end))
                return std::nullopt;
            return following(end + ends_.length());
        }
        if (window + kScanWindow >= size_)
            return std::nullopt;
        return window + step_;
    }

    [[nodiscard]] std::optional<std::int64_t> following(std::int64_t window) const
    {
        if (window >= size_)
            return std::nullopt;
        return window;
    }

    // False when the caller wants no more files.
    bool close(std::int64_t endMarker)
    {
        const std::int64_t fileEnd = std::min(endMarker + ends_.length() + kind_.extra, size_);
        open_ = false;
        return callbacks_.found(EmbeddedFile { openAt_, std::max<std::int64_t>(fileEnd - openAt_, 0) });
    }

    void report(std::int64_t window)
    {
        if (!callbacks_.progress || size_ == 0)
            return;
        const int percent = static_cast<int>(windowEnd(window) * 100 / size_);
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            callbacks_.progress(percent);
        }
    }

    std::int64_t size_;
    const EmbeddedKindInfo& kind_;
    const ScanCallbacks& callbacks_;
    MarkerFinder starts_;
    MarkerFinder ends_;
    std::int64_t step_;
    bool open_ = false;
    std::int64_t openAt_ = 0;
    int lastPercent_ = -1;
};
} // namespace

void ScanEmbeddedFiles(const RandomAccessBytes& input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks,
    std::size_t bufferSize)
{
    Scanner(input, kind, callbacks, std::max<std::size_t>(bufferSize, kScanWindow)).run();
}

void ScanEmbeddedFiles(
    std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks)
{
    ScanEmbeddedFiles(SpanBytes(input), kind, callbacks);
}

std::vector<EmbeddedFile> FindEmbeddedFiles(
    const RandomAccessBytes& input, const EmbeddedKindInfo& kind, std::size_t bufferSize)
{
    std::vector<EmbeddedFile> files;
    const auto collect = [&files](const EmbeddedFile& file) {
        files.push_back(file);
        return true;
    };
    ScanEmbeddedFiles(input, kind, { collect, {} }, bufferSize);
    return files;
}

std::vector<EmbeddedFile> FindEmbeddedFiles(std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind)
{
    return FindEmbeddedFiles(SpanBytes(input), kind);
}

std::string EmbeddedFileName(const EmbeddedFile& file, const EmbeddedKindInfo& kind)
{
    return HexText(static_cast<std::uint64_t>(file.offset), 8) + std::string(kind.extension);
}

} // namespace pictavo
