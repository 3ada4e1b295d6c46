// A close that saves stores whose locks other processes hold: however many are held, the
// close waits for them once, about the few seconds one save alone would wait, and a store
// found held is not waited for again. Each run takes stores of its own, since a store found
// held stays so for the rest of the run.
//
// A close over instruments whose runs changed nothing: each state file is only looked at, so
// the close costs next to nothing however slow each file call is.
#include "resources/resourcestate.h"
#include "resources/storedstateinterface.h"
#include "resources/storefile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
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

// An instrument's settings as a run restored them and left them.
class Settings : public StoredStateInterface
{
public:
    ResourceState storeState() override { return m_state; }
    void restoreState(const ResourceState &state) override
    {
        for (const auto &entry : state)
            m_state[entry.first] = entry.second.toDouble();
    }

private:
    ResourceState m_state;
};

void closeWithUnchangedFiles(benchmark::State &run)
{
    QTemporaryDir folder;
    ResourceState stored;
    for (int i = 0; i < 40; ++i)
        stored[QStringLiteral("key_%1").arg(i)] = 0.5 * i;
    std::vector<QString> files;
    for (int i = 0; i < run.range(0); ++i) {
        files.push_back(folder.filePath(QStringLiteral("RV31_%1.ini").arg(i)));
        saveStateToFile(stored, files.back());
    }
    for (auto _ : run) {
        run.PauseTiming();
        std::vector<Settings> instruments(files.size());
        std::vector<std::optional<StateBaseline>> baselines;
        for (size_t i = 0; i < files.size(); ++i)
            baselines.push_back(restoreStateFromFile(instruments[i], files[i]));
        run.ResumeTiming();
        const SharedStoreWait closing;
        for (size_t i = 0; i < files.size(); ++i)
            benchmark::DoNotOptimize(saveStateChanges(instruments[i], baselines[i], files[i]));
    }
}

} // namespace

BENCHMARK(closeWithUnchangedFiles)
        ->Arg(6)
        ->Iterations(50)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);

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
