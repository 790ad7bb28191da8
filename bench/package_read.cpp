// Reading the tables of a large package: 10,000 item records (8.4 MB of tables).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "package/reader.h"
#include "package/writer.h"

using namespace glimmora;

namespace {

// Writes the file on the first call only. Later calls return the same path and ignore items, which
// lets main ask for the path again to delete it.
std::string writeLargePackage(int items) {
    static std::string path;
    if (!path.empty()) return path;
    char pattern[] = "/tmp/glimmora-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    // Copied after mkstemp, which replaces the X characters in pattern with the real name.
    path = pattern;
    PackageContent content;
    content.texts.SaverName() = "Bench";
    for (int i = 0; i < items; ++i) {
        PackagedPiece<ItemRecord> item;
        item.record.Ext = ".jpg";
        item.record.CaptionText = "Item number " + std::to_string(i);
        // Two bytes of data, the index with its low byte first (item 300 gives 0x2C, 0x01), keep
        // the file mostly tables.
        item.data.bytes = {uint8_t(i), uint8_t(i >> 8)};
        item.data.compress = false;
        content.items.push_back(std::move(item));
    }
    writePackage(fd, content);
    close(fd);
    return path;
}

void BM_ReadTables10000Items(benchmark::State& state) {
    const std::string path = writeLargePackage(10000);
    for (auto _ : state) {
        // A new package for each iteration, so building and destroying it is part of the time.
        Package package;
        const ReadResult result = readPackage(path, ReadMode::Full, package);
        if (!result.ok || package.items.size() != 10000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(package.items.data());
    }
}
BENCHMARK(BM_ReadTables10000Items)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // If a filter skipped the benchmark, this call first creates the file and then removes it.
    unlink(writeLargePackage(10000).c_str());
    return 0;
}
