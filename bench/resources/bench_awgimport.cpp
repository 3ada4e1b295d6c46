// One waveform import with the list full (20 distinct files, each as large as the reader takes)
// of a new file at the reader's bounds: 64 MiB of 4,194,304 one-sample rows, which plays, or
// 64 MiB of one row more, which the reader refuses for its samples after reading it all. The
// import makes the collection's calls in the generator's order: look for the same content,
// copy, judge the copy from what the copy read, and drop a refused one. All of it runs on the
// GUI thread, so its time is how long the window stays frozen. "straightforward" is the same
// import when the look for the same content hashes the new file and every listed one again,
// as it did before the collection kept each listed file's digest.
//
// Every file is in the page cache, as files just written or imported are; from a cold disk the
// straightforward path reads 20 files more. Run pinned to one core (scripts/bench does).
#include "resources/functiongeneratorawgfilescollection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

constexpr int listedFiles = FunctionGeneratorAwgFilesCollection::maxFiles;
constexpr qint64 boundRows = maxChannelsDataSamples;
constexpr int rowBytes = 16;
static_assert(boundRows * rowBytes == maxChannelsDataFileSize, "a file at both bounds");

struct Fixture
{
    QString folder;
    QStringList listedSources;
    QString playing; // at both bounds
    QString refused; // one sample beyond, in the same bytes
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Rows of one signed sample with twelve decimals and a line break: 16 bytes each. Files differ
// in their first row only, which makes them distinct for the digest at no cost of writing.
QByteArray rows(qint64 count)
{
    QByteArray text;
    text.reserve(int(count * rowBytes));
    char row[32];
    for (qint64 i = 0; i < count; ++i) {
        const int length = std::snprintf(row, sizeof row, "%+.12f\n",
                                         std::sin(i * 0.001) * 0.9 + 0.05 * std::sin(i * 0.37));
        text.append(row, length);
    }
    return text;
}

bool write(const QString &path, QByteArray text, int mark)
{
    const QByteArray first = QByteArray::number(mark).rightJustified(rowBytes - 1, '0');
    text.replace(0, rowBytes - 1, first);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One sample beyond the bound in as many bytes: sixteen rows a byte shorter make room for one
// more, so that the file is not refused for its size before it is read.
QByteArray beyondSamples(const QByteArray &atBound)
{
    constexpr int shorter = rowBytes;
    QByteArray text = atBound;
    text.chop((shorter + 1) * rowBytes);
    char row[32];
    for (int i = 0; i < shorter; ++i)
        text.append(row, std::snprintf(row, sizeof row, "%+.11f\n", 0.25));
    for (int i = 0; i < 2; ++i)
        text.append(row, std::snprintf(row, sizeof row, "%+.12f\n", 0.25));
    return text;
}

// What findByContent did before it kept digests: the new file and every listed one hashed.
int hashedAgain(const FunctionGeneratorAwgFilesCollection &files, const QString &path)
{
    const QByteArray signature = createSignature(path);
    if (signature.isEmpty())
        return -1;
    for (int index = 0; index < files.count(); ++index)
        if (createSignature(files.file(index)) == signature)
            return index;
    return -1;
}

bool plays(FunctionGeneratorAwgFilesCollection &files, int row)
{
    for (int signal = 0; signal < files.countSignals(row); ++signal)
        if (files.isPlayable(row, signal))
            return true;
    return false;
}

// Past the look for the same content, the import as the generator makes it; a refused copy
// leaves the list.
bool copyAndJudge(FunctionGeneratorAwgFilesCollection &files, const QString &path)
{
    const int row = files.addCopy(path);
    if (row < 0)
        return false;
    if (!plays(files, row)) {
        files.remove(row);
        return false;
    }
    return true;
}

// Each import starts from the same full list. An import that plays evicted a listed file; it
// comes back as an import brings it, so its digest is kept as the others' are.
void restoreList(FunctionGeneratorAwgFilesCollection &files, const QString &imported)
{
    const int row = files.indexOf(QDir(FunctionGeneratorAwgFilesCollection::dataPath())
                                          .absoluteFilePath(QFileInfo(imported).fileName()));
    if (row >= 0)
        files.remove(row);
    for (const QString &source : fixture().listedSources) {
        const QString copy = QDir(FunctionGeneratorAwgFilesCollection::dataPath())
                                     .absoluteFilePath(QFileInfo(source).fileName());
        if (files.indexOf(copy) >= 0)
            continue;
        files.findByContent(source);
        files.addCopy(source);
    }
}

template<typename LookForContent>
void importOnce(benchmark::State &state, LookForContent lookForContent)
{
    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    const QString path = state.range(0) ? fixture().refused : fixture().playing;
    int listed = 0;
    bool kept = false;
    for (auto _ : state) {
        state.PauseTiming();
        restoreList(files, path);
        listed = files.count();
        state.ResumeTiming();
        // The generator refuses an empty or unreadable file before anything else.
        const QFileInfo info(path);
        bool readable = info.exists() && info.size() > 0 && info.isReadable();
        benchmark::DoNotOptimize(readable);
        int same = lookForContent(files, path);
        benchmark::DoNotOptimize(same);
        kept = copyAndJudge(files, path);
    }
    // The loop's clock has stopped: the next benchmark finds the list full again.
    restoreList(files, path);
    state.counters["listed"] = listed;
    state.counters["kept"] = kept;
    state.counters["MiB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

void straightforward(benchmark::State &state)
{
    importOnce(state, hashedAgain);
}

void collection(benchmark::State &state)
{
    importOnce(state, [](const FunctionGeneratorAwgFilesCollection &files, const QString &path) {
        return files.findByContent(path);
    });
}

} // namespace

BENCHMARK(straightforward)
        ->ArgName("refused")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
BENCHMARK(collection)
        ->ArgName("refused")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The collection copies imported files into the user's Documents and lists them in its
    // configuration; keep both in a folder of this run.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("corvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("pralune-bench"));

    Fixture &f = fixture();
    const QDir sources(home.path());
    const QByteArray atBound = rows(boundRows);
    for (int k = 0; k < listedFiles; ++k) {
        f.listedSources.append(sources.filePath(QStringLiteral("listed%1.csv").arg(k + 1)));
        if (!write(f.listedSources.back(), atBound, k + 1))
            return 1;
    }
    f.playing = sources.filePath(QStringLiteral("new.csv"));
    f.refused = sources.filePath(QStringLiteral("beyond.csv"));
    if (!write(f.playing, atBound, listedFiles + 1)
        || !write(f.refused, beyondSamples(atBound), listedFiles + 2))
        return 1;

    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    restoreList(files, f.playing);
    if (files.count() != listedFiles)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
