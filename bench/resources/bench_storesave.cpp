// One save of a state file of 60 keys, as a close saves each instrument's, over a file that
// holds them already. "straightforward" is Qt's store object writing the same values to its
// file, as the saves did before they read the file under its lock, wrote the new content
// privately, checked it on disk and kept the file's links and mode: the ratio of the two is
// the price of those promises, and must stay small.
#include "resources/resourcestate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

ResourceState sixtyKeys(int serial)
{
    ResourceState state;
    for (int key = 0; key < 60; ++key)
        state[QStringLiteral("channel%1.setting%2").arg(key / 10).arg(key % 10)] =
                QStringLiteral("value %1 of %2").arg(key).arg(serial);
    return state;
}

void saveState(benchmark::State &run)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("KT220 Power Supply_1.ini"));
    saveStateToFile(sixtyKeys(0), path);
    int serial = 0;
    for (auto _ : run)
        benchmark::DoNotOptimize(saveStateToFile(sixtyKeys(++serial), path));
}

void saveStateStraightforward(benchmark::State &run)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("KT220 Power Supply_1.ini"));
    int serial = 0;
    for (auto _ : run) {
        QSettings settings(path, QSettings::IniFormat);
        const ResourceState state = sixtyKeys(++serial);
        for (auto entry = state.begin(); entry != state.end(); ++entry)
            settings.setValue(entry->first, entry->second);
        settings.sync();
        benchmark::DoNotOptimize(settings.status());
    }
}

} // namespace

BENCHMARK(saveState)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(saveStateStraightforward)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
