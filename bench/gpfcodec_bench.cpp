// Decoding and encoding a full-screen 240 x 320 picture for every type code,
// on pictures of flat areas, of gradients in steps, of noise, and of all
// three as a phone screen has them; speeds in pixels per second, so the
// compressed cases compare with the uncompressed ones.

// benchmark
#include <benchmark/benchmark.h>

// std
#include <cstdio>
#include <random>
#include <string>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kBands = 3;

enum class Content { Flat, Steps, Noise, Screen };

struct NamedContent {
    Content content;
    const char* name;
};

constexpr NamedContent kContents[] = { { Content::Flat, "flat" }, { Content::Steps, "steps" },
    { Content::Noise, "noise" }, { Content::Screen, "screen" } };
constexpr int kTypeCodes[] = { 0x01, 0x05, 0x07, 0x08, 0x0A, 0x81, 0x85, 0x87, 0x88, 0x8A };

// Four blocks of one colour each: nearly every pixel repeats its neighbour.
Pixel FlatPixel(int x, int y)
{
    const bool right = x >= kWidth / 2;
    const bool lower = y >= kHeight / 2;
    return right ? (lower ? Pixel { 250, 250, 250, 255 } : Pixel { 20, 40, 160, 255 })
                 : (lower ? Pixel { 0, 0, 0, 255 } : Pixel { 200, 30, 30, 128 });
}

// Levels that change every 8 pixels across and every 16 down: runs of 8.
Pixel StepPixel(int x, int y)
{
    const auto across = static_cast<std::uint8_t>(x / 8 * 8);
    const auto down = static_cast<std::uint8_t>(y / 16 * 16);
    return { across, down, static_cast<std::uint8_t>(255 - across), 255 };
}

Pixel NoisePixel(std::mt19937& random)
{
    const std::uint32_t bits = random();
    return { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24) };
}

// The screen: flat areas on top, steps in the middle, noise (a photo) below.
Pixel ContentPixel(Content content, int x, int y, std::mt19937& random)
{
    switch (content) {
    case Content::Flat:
        return FlatPixel(x, y);
    case Content::Steps:
        return StepPixel(x, y);
    case Content::Noise:
        return NoisePixel(random);
    case Content::Screen:
        break;
    }
    const int band = y * kBands / kHeight;
    return band == 0 ? FlatPixel(x, y) : band == 1 ? StepPixel(x, y) : NoisePixel(random);
}

PictureBuffer Picture(Content content, int typeCode)
{
    std::mt19937 random(240);
    PictureBuffer buffer;
    buffer.width = kWidth;
    buffer.height = kHeight;
    buffer.alpha = TypeInfoFromCode(typeCode).depth == 24;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            buffer.at(x, y) = ContentPixel(content, x, y, random);
    return buffer;
}

void CountPixels(benchmark::State& state, std::size_t storedBytes)
{
    const auto pixels = static_cast<double>(state.iterations()) * kWidth * kHeight;
    state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    state.counters["stored"] = static_cast<double>(storedBytes);
}

void Encode(benchmark::State& state, Content content, int typeCode)
{
    const PictureBuffer picture = Picture(content, typeCode);
    Bytes data;
    for (auto _ : state) {
        data = EncodePicture(picture, kWidth, kHeight, typeCode, picture.alpha);
        benchmark::DoNotOptimize(data.data());
    }
    CountPixels(state, data.size());
}

void Decode(benchmark::State& state, Content content, int typeCode)
{
    const TypeInfo type = TypeInfoFromCode(typeCode);
    const PictureBuffer picture = Picture(content, typeCode);
    const ByteSource data = ByteSource::fromBytes(EncodePicture(picture, kWidth, kHeight, typeCode, picture.alpha));
    PictureBuffer buffer;
    for (auto _ : state) {
        ByteCursor cursor(data);
        benchmark::DoNotOptimize(DecodePicture(buffer, 0, kWidth, kHeight, type.compressed, type.depth, cursor));
    }
    CountPixels(state, static_cast<std::size_t>(data.size()));
}

std::string Name(const char* operation, int typeCode, const char* content)
{
    char code[3];
    std::snprintf(code, sizeof code, "%02X", typeCode);
    return std::string(operation) + "/" + code + "/" + content;
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const NamedContent& content : kContents) {
        for (const int typeCode : kTypeCodes)
            benchmark::RegisterBenchmark(
                Name("Encode", typeCode, content.name).c_str(), Encode, content.content, typeCode)
                ->Unit(benchmark::kMicrosecond);
        for (const int typeCode : kTypeCodes)
            benchmark::RegisterBenchmark(
                Name("Decode", typeCode, content.name).c_str(), Decode, content.content, typeCode)
                ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
} // namespace pictavo
