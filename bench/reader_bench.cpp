// The reader on an answer after 1 MiB of white space, fed in the 64 KiB pieces the programs
// read: the rate at which white space is skipped, apart from any I/O.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/reader.hpp"

namespace {

void padded_answer(benchmark::State& state) {
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) {
        text += std::string(63, ' ') + '\n';
    }
    text += "0 1 1 0\n";
    constexpr std::size_t piece = std::size_t{64} * 1024;
    for (auto _ : state) {
        dravochk::QuadReader reader;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            reader.feed(std::string_view(text).substr(at, std::min(piece, text.size() - at)));
        }
        benchmark::DoNotOptimize(reader.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(padded_answer);

} // namespace
