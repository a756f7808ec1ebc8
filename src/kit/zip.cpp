// Zip archives stored without compression: the DOMjudge package dravochk-package writes, and
// the reader dravochk-run takes it back with. Both sides use the one layout below.

#include "kit/zip.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravochk {
namespace {

// The three records' signatures and fixed sizes.
constexpr std::uint32_t local_signature = 0x04034b50U;
constexpr std::uint32_t central_signature = 0x02014b50U;
constexpr std::uint32_t end_signature = 0x06054b50U;
// Sizes of the fixed fields only; the names, extra fields and comments that follow them vary in
// length and are counted separately.
constexpr std::size_t local_size = 30;
constexpr std::size_t central_size = 46;
constexpr std::size_t end_size = 22;

// The reflected CRC-32 that zip uses, worked out bit by bit without a table. The register starts
// with all bits set and is inverted at the end, so empty input gives 0.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction wraps to all ones when the low bit is set and gives zero otherwise,
            // so the polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1U) ^ (0xedb88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

// Writes the low byte first whatever the host's byte order, and drops the bits above 16. Through
// put32, local_signature comes out as the bytes 50 4b 03 04.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xffU);
    out += static_cast<char>((value >> 8U) & 0xffU);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffffU);
    put16(out, value >> 16U);
}

// Little-endian fields at `at`, which the caller has checked lie inside `bytes`.
std::uint32_t get16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8U;
}
std::uint32_t get32(std::string_view bytes, std::size_t at) {
    return get16(bytes, at) | get16(bytes, at + 2) << 16U;
}

// Compares by subtraction because `at + size` could wrap round. With 100 bytes, at 90 and size 20,
// it tests 20 <= 10 and refuses; an empty range at the very end fits.
bool fits(std::string_view bytes, std::size_t at, std::size_t size) {
    return at <= bytes.size() && size <= bytes.size() - at;
}

// A name that stays inside the folder it is unpacked into.
bool safe_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // Checks each part between slashes. "a//b" fails on its empty middle part, while an empty part
    // after a final slash passes; read_stored_zip has already skipped such names.
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, end - at);
        if (part == ".." || part == "." || (part.empty() && end < name.size())) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

} // namespace

// Builds two strings in one pass: `out` takes each local header with its data, `directory` the
// matching central records. The directory goes after the last file, when its offset is known, and
// the end record closes the archive.
std::string zip_archive(const std::vector<PackageFile>& files) {
    std::string out;
    std::string directory;
    for (const PackageFile& file : files) {
        // Taken before the local header is appended, so that it points at the header's signature;
        // the central record stores it for the reader to find the entry.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(file.bytes);
        const auto size = static_cast<std::uint32_t>(file.bytes.size());
        const auto name_size = static_cast<std::uint32_t>(file.path.size());
        // 1 January 1980, so that the same package gives the same bytes.
        constexpr std::uint32_t dos_time = 0;
        constexpr std::uint32_t dos_date = (1U << 5U) | 1U; // years since 1980, month, day
        put32(out, local_signature);
        put16(out, 10); // version needed: stored
        put16(out, 0);  // flags
        put16(out, 0);  // stored
        put16(out, dos_time);
        put16(out, dos_date);
        put32(out, crc);
        // The packed and unpacked sizes are equal because nothing is compressed; read_stored_zip
        // refuses an entry where they differ.
        put32(out, size);
        put32(out, size);
        put16(out, name_size);
        put16(out, 0);
        out += file.path;
        out += file.bytes;

        put32(directory, central_signature);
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
        // A regular file's type bits with its permissions, 0100755 or 0100644. Unix modes sit in
        // the upper half of the external attributes, hence the shift by 16 below.
        const std::uint32_t mode = 0100000U | (file.executable ? 0755U : 0644U);
        put32(directory, mode << 16U);
        put32(directory, offset);
        directory += file.path;
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, end_signature);
    put16(out, 0);
    put16(out, 0);
    // The entries on this disk, then the entries in all; they agree since the archive is a single
    // piece.
    put16(out, static_cast<std::uint32_t>(files.size()));
    put16(out, static_cast<std::uint32_t>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

// Works backwards from the end record to the central directory, and from each central record to
// its local header and data. Any failure returns an empty list, dropping the entries already read.
// An archive with no entries also gives an empty list but leaves `error` untouched, so the two
// differ only there.
std::vector<ZipEntry> read_stored_zip(std::string_view archive, std::string& error) {
    std::vector<ZipEntry> entries;
    // The end record, within the largest comment's reach of the end.
    std::size_t end = std::string_view::npos;
    if (archive.size() >= end_size) {
        const std::size_t lowest =
            archive.size() > end_size + 65535 ? archive.size() - end_size - 65535 : 0;
        // The decrement happens in the test, so the body sees size - 22 down to `lowest`
        // inclusive, and an unsigned index never has to go below zero. For a 22-byte archive it
        // runs once, at 0. The match nearest the end wins.
        for (std::size_t at = archive.size() - end_size + 1; at-- > lowest;) {
            if (get32(archive, at) == end_signature) {
                end = at;
                break;
            }
        }
    }
    if (end == std::string_view::npos) {
        error = "is not a zip archive (no end of central directory)";
        return entries;
    }
    // Offsets 10 and 16 need no check, since `end` is at least 22 bytes before the end of the
    // archive.
    const std::uint32_t count = get16(archive, end + 10);
    std::size_t at = get32(archive, end + 16);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!fits(archive, at, central_size) || get32(archive, at) != central_signature) {
            error = "has a broken central directory";
            return {};
        }
        const std::uint32_t flags = get16(archive, at + 8);
        const std::uint32_t method = get16(archive, at + 10);
        const std::uint32_t crc = get32(archive, at + 16);
        const std::uint32_t packed = get32(archive, at + 20);
        const std::uint32_t size = get32(archive, at + 24);
        const std::size_t name_size = get16(archive, at + 28);
        // The lengths of the extra field and the comment, which are not used but must be stepped
        // over to reach the next record.
        const std::size_t skipped = std::size_t{get16(archive, at + 30)} + get16(archive, at + 32);
        const std::uint32_t made_by = get16(archive, at + 4) >> 8U;
        const std::uint32_t attributes = get32(archive, at + 38);
        const std::size_t local = get32(archive, at + 42);
        if (!fits(archive, at + central_size, name_size + skipped)) {
            error = "has a broken central directory";
            return {};
        }
        const std::string name(archive.substr(at + central_size, name_size));
        // Moves on before any `continue`, so that a skipped folder does not leave the loop on the
        // same record.
        at += central_size + name_size + skipped;
        if (!name.empty() && name.back() == '/') {
            continue; // a folder
        }
        if (!safe_name(name)) {
            error = "names a file outside its folder: " + name;
            return {};
        }
        // Bit 0 of the flags marks an encrypted entry, whose bytes would be useless even with
        // method 0.
        if (method != 0 || (flags & 1U) != 0 || packed != size) {
            error = "holds " + name + " compressed or encrypted; only stored entries are read" +
                    " (unzip it and give the folder)";
            return {};
        }
        if (!fits(archive, local, local_size) || get32(archive, local) != local_signature) {
            error = "has a broken entry " + name;
            return {};
        }
        // The local header's own name and extra lengths are used, as its extra field may differ in
        // length from the central one. The data size comes from the central record.
        const std::size_t data =
            local + local_size + get16(archive, local + 26) + get16(archive, local + 28);
        if (!fits(archive, data, size)) {
            error = "is cut short in " + name;
            return {};
        }
        ZipEntry entry;
        entry.name = name;
        entry.bytes = std::string(archive.substr(data, size));
        if (crc32(entry.bytes) != crc) {
            error = "has a damaged " + name + " (its CRC-32 does not match)";
            return {};
        }
        // The attributes hold a Unix mode only when the archive was made by Unix; any of the three
        // execute bits is enough.
        entry.executable = made_by == 3 && ((attributes >> 16U) & 0111U) != 0; // 3: Unix
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace dravochk
