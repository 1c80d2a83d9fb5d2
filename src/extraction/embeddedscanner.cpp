#include "extraction/embeddedscanner.h"

// std
#include <algorithm>
#include <cstring>
#include <optional>

#include "foundations/hextext.h"

namespace pictavo {

namespace {
// The byte memchr looks for: zero and 0xFF fill erased and unused flash, so
// a marker byte of another value stops the search far less often.
std::size_t AnchorIndex(std::string_view marker)
{
    for (std::size_t i = 0; i < marker.size(); ++i) {
        const auto byte = static_cast<unsigned char>(marker[i]);
        if (byte != 0x00 && byte != 0xFF)
            return i;
    }
    return 0;
}

// Occurrences of one marker, searched forward from positions that never move
// back; the last answer is kept, so each byte is searched about once.
class MarkerFinder {
public:
    MarkerFinder(std::span<const std::uint8_t> input, std::string_view marker)
        : input_(input), marker_(marker), anchor_(AnchorIndex(marker))
    {
    }

    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(marker_.size()); }

    // The first position at or after from where the whole marker lies inside
    // the input; the input's size when there is none.
    [[nodiscard]] std::int64_t next(std::int64_t from)
    {
        if (cachedFrom_ < 0 || from < cachedFrom_ || from > cachedAt_) {
            cachedFrom_ = from;
            cachedAt_ = search(from);
        }
        return cachedAt_;
    }

private:
    [[nodiscard]] std::int64_t search(std::int64_t from) const
    {
        const auto size = static_cast<std::int64_t>(input_.size());
        const std::int64_t lastStart = size - length();
        const auto* data = input_.data();
        const auto anchorByte = static_cast<unsigned char>(marker_[anchor_]);
        const auto anchor = static_cast<std::int64_t>(anchor_);
        std::int64_t position = from;
        while (position <= lastStart) {
            const void* hit
                = std::memchr(data + position + anchor, anchorByte, static_cast<std::size_t>(lastStart - position + 1));
            if (hit == nullptr)
                break;
            const std::int64_t candidate = static_cast<const std::uint8_t*>(hit) - data - anchor;
            if (std::memcmp(data + candidate, marker_.data(), marker_.size()) == 0)
                return candidate;
            position = candidate + 1;
        }
        return size;
    }

    std::span<const std::uint8_t> input_;
    std::string_view marker_;
    std::size_t anchor_;
    std::int64_t cachedFrom_ = -1;
    std::int64_t cachedAt_ = 0;
};

class Scanner {
public:
    Scanner(std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks)
        : size_(static_cast<std::int64_t>(input.size())), kind_(kind), callbacks_(callbacks),
          starts_(input, kind.startMarker), ends_(input, kind.endMarker),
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
        std::int64_t end = ends_.next(window);
        bool hasEnd = inWindow(end, ends_, window);
        if (hasStart && hasEnd && end < start) {
            if (open_)
                close(end);
            report(window);
            return following(end + ends_.length());
        }
        if (hasStart) {
            // A later start replaces an open one; the window then begins at it.
            openAt_ = start;
            open_ = true;
            window = start;
            end = ends_.next(window);
            hasEnd = inWindow(end, ends_, window);
        }
        report(window);
        if (hasEnd && open_) {
            close(end);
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

    void close(std::int64_t endMarker)
    {
        const std::int64_t fileEnd = std::min(endMarker + ends_.length() + kind_.extra, size_);
        callbacks_.found(EmbeddedFile { openAt_, std::max<std::int64_t>(fileEnd - openAt_, 0) });
        open_ = false;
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

void ScanEmbeddedFiles(
    std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks)
{
    Scanner(input, kind, callbacks).run();
}

std::vector<EmbeddedFile> FindEmbeddedFiles(std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind)
{
    std::vector<EmbeddedFile> files;
    ScanEmbeddedFiles(input, kind, { [&files](const EmbeddedFile& file) { files.push_back(file); }, {} });
    return files;
}

std::string EmbeddedFileName(const EmbeddedFile& file, const EmbeddedKindInfo& kind)
{
    return HexText(static_cast<std::uint64_t>(file.offset), 8) + std::string(kind.extension);
}

} // namespace pictavo
