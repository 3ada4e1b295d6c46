// A close that saves stores whose locks other processes hold: however many are held, the
// close waits for them once, about the few seconds one save alone would wait, and a store
// found held is not waited for again. Each run takes stores of its own, since a store found
// held stays so for the rest of the run.
#include "resources/resourcestate.h"
#include "resources/storefile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

void closeWithBlockedStores(benchmark::State &run)
{
    QTemporaryDir folder;
    ResourceState state;
    state[QStringLiteral("range")] = 10.0;
    int serial = 0;
    for (auto _ : run) {
        run.PauseTiming();
        std::vector<QString> stores;
        std::vector<std::unique_ptr<QLockFile>> held;
        for (int i = 0; i < run.range(0); ++i) {
            stores.push_back(folder.filePath(QStringLiteral("RV31_%1.ini").arg(serial++)));
            held.push_back(std::make_unique<QLockFile>(stores.back() + QStringLiteral(".lock")));
            held.back()->tryLock(0);
        }
        run.ResumeTiming();
        {
            const SharedStoreWait closing;
            for (const QString &store : stores)
                benchmark::DoNotOptimize(saveStateToFile(state, store));
        }
        // The same stores saved again during use: none is waited for.
        for (const QString &store : stores)
            benchmark::DoNotOptimize(saveStateToFile(state, store));
    }
}

} // namespace

BENCHMARK(closeWithBlockedStores)
        ->Arg(1)
        ->Arg(4)
        ->Arg(9)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
