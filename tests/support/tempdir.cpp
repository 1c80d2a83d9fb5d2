/*
 * Gives each test its own randomly named folder under the system's temporary path, and reads and
 * writes files as unchanged bytes.
 */
#include "support/tempdir.h"

// std
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace pictavo::test {

TempDir::TempDir()
{
    std::random_device device;
    std::mt19937_64 random(device());
    path_ = std::filesystem::temp_directory_path() / ("pictavo-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // With an error_code a failed removal is not thrown, which would end the program from a
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

Bytes ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened yields empty Bytes, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace pictavo::test
