// Decoding and encoding a full-screen 240 x 320 picture at every depth,
// compressed and not.

// benchmark
#include <benchmark/benchmark.h>

// std
#include <cmath>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Smooth areas with runs and busy areas without, as phone pictures have.
PictureBuffer ScreenPicture()
{
    PictureBuffer buffer;
    buffer.width = kWidth;
    buffer.height = kHeight;
    buffer.alpha = true;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool busy = y >= kHeight / 2;
            const auto level = static_cast<std::uint8_t>(busy ? (x * 7 + y * 13) & 0xFF : (y / 8) * 6);
            buffer.at(x, y) = { level, static_cast<std::uint8_t>(255 - level), static_cast<std::uint8_t>(x), 255 };
        }
    return buffer;
}

void BM_Encode(benchmark::State& state)
{
    const PictureBuffer picture = ScreenPicture();
    const int typeCode = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePicture(picture, kWidth, kHeight, typeCode, true));
}

void BM_Decode(benchmark::State& state)
{
    const int typeCode = static_cast<int>(state.range(0));
    const ByteSource data = ByteSource::fromBytes(EncodePicture(ScreenPicture(), kWidth, kHeight, typeCode, true));
    const TypeInfo type = TypeInfoFromCode(typeCode);
    PictureBuffer buffer;
    for (auto _ : state) {
        ByteCursor cursor(data);
        benchmark::DoNotOptimize(DecodePicture(buffer, 0, kWidth, kHeight, type.compressed, type.depth, cursor));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * data.size());
}

// 12-bit and compressed 1-bit data come from no encoder; decode bytes that
// fill the picture.
void BM_DecodeStored(benchmark::State& state)
{
    const int typeCode = static_cast<int>(state.range(0));
    const TypeInfo type = TypeInfoFromCode(typeCode);
    Bytes bytes;
    for (int i = 0; i < kWidth * kHeight * 2; ++i)
        bytes += static_cast<char>(type.compressed ? (i % 5 == 0 ? 0x05 : 0x2A) : (i * 37) & 0xFF);
    const ByteSource data = ByteSource::fromBytes(bytes);
    PictureBuffer buffer;
    for (auto _ : state) {
        ByteCursor cursor(data);
        benchmark::DoNotOptimize(DecodePicture(buffer, 0, kWidth, kHeight, type.compressed, type.depth, cursor));
    }
}

BENCHMARK(BM_Encode)->Arg(0x01)->Arg(0x05)->Arg(0x08)->Arg(0x0A)->Arg(0x85)->Arg(0x88)->Arg(0x8A)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Arg(0x01)->Arg(0x05)->Arg(0x08)->Arg(0x0A)->Arg(0x85)->Arg(0x88)->Arg(0x8A)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(BM_DecodeStored)->Arg(0x07)->Arg(0x87)->Arg(0x81)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pictavo
