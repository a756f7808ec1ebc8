// The zip archive DOMjudge imports: stored, not compressed, with Unix modes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/package.hpp"

namespace dravochk {
namespace {

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1U) ^ (0xedb88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xffU);
    out += static_cast<char>((value >> 8U) & 0xffU);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffffU);
    put16(out, value >> 16U);
}

} // namespace

std::string zip_archive(const std::vector<PackageFile>& files) {
    std::string out;
    std::string directory;
    for (const PackageFile& file : files) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(file.bytes);
        const auto size = static_cast<std::uint32_t>(file.bytes.size());
        const auto name_size = static_cast<std::uint32_t>(file.path.size());
        // 1 January 1980, so that the same package gives the same bytes.
        constexpr std::uint32_t dos_time = 0;
        constexpr std::uint32_t dos_date = (1U << 5U) | 1U; // years since 1980, month, day
        put32(out, 0x04034b50U);
        put16(out, 10); // version needed: stored
        put16(out, 0);  // flags
        put16(out, 0);  // stored
        put16(out, dos_time);
        put16(out, dos_date);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, name_size);
        put16(out, 0);
        out += file.path;
        out += file.bytes;

        put32(directory, 0x02014b50U);
        put16(directory, (3U << 8U) | 20U); // made by Unix, so the modes below are read
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, dos_time);
        put16(directory, dos_date);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, name_size);
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        const std::uint32_t mode = 0100000U | (file.executable ? 0755U : 0644U);
        put32(directory, mode << 16U);
        put32(directory, offset);
        directory += file.path;
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50U);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(files.size()));
    put16(out, static_cast<std::uint32_t>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

} // namespace dravochk
