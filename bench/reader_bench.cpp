// The reader on an answer after 1 MiB of white space, fed in 64 KiB pieces: the rate at which
// each scan skips white space, apart from any I/O.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/reader.hpp"

namespace {

// The argument picks the scan: 0 words, 1 SSE2, 2 AVX2 (skipped where the processor lacks it).
void padded_answer(benchmark::State& state) {
    const auto scan = static_cast<dravochk::SpaceScan>(state.range(0));
    if (!dravochk::can_run(scan)) {
        state.SkipWithError("this processor cannot run this scan");
        return;
    }
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) {
        text += std::string(63, ' ') + '\n';
    }
    text += "0 1 1 0\n";
    constexpr std::size_t piece = std::size_t{64} * 1024;
    for (auto _ : state) {
        dravochk::QuadReader reader(scan);
        for (std::size_t at = 0; at < text.size(); at += piece) {
            reader.feed(std::string_view(text).substr(at, std::min(piece, text.size() - at)));
        }
        benchmark::DoNotOptimize(reader.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(padded_answer)->ArgName("scan")->Arg(0)->Arg(1)->Arg(2);

} // namespace
