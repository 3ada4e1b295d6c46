// A start of the waveform list that merges the journals other copies left under a stopped holder
// of the merge lock: 300 journals over a list of 1,000 entries (twenty files in the data folder,
// the rest kept unseen), each journal removing one entry, as the list's tests set it up. The
// start runs on the GUI thread before the window shows. "few" is 30 journals over 100 entries:
// the work grows with journals times entries, so "many" takes about a hundred times as long, and
// far more if each entry were looked up along the list. Journals written without identities, as
// the program before them wrote them, are read too ("legacy"). Run pinned to one core
// (scripts/bench does), the median of the repetitions.
#include "resources/functiongeneratorawgfilescollection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString listPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
            + QStringLiteral("/FunctionGeneratorAwgFilesCollection.ini");
}

// The list as the imports left it, the files in the data folder.
QStringList g_paths;
QStringList g_signatures;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(content) == content.size();
}

// The list with unseen more entries, and count journals of runs each removing one; identities
// as this program writes them unless legacy.
bool setUp(int count, int unseen, bool legacy)
{
    const QString settings = QFileInfo(listPath()).absolutePath() + QLatin1Char('/');
    QStringList paths = g_paths;
    QStringList digests = g_signatures;
    const QString folder = FunctionGeneratorAwgFilesCollection::dataPath();
    for (int i = 0; i < unseen; ++i) {
        paths << folder + QStringLiteral("elsewhere/u%1.csv").arg(i);
        digests << QString();
    }
    QJsonArray entries;
    QJsonArray ids;
    QStringList stored;
    for (int k = 0; k < paths.size(); ++k) {
        entries.append(QJsonArray {paths.at(k), digests.value(k)});
        ids.append(QStringLiteral("%1").arg(k, 32, 16, QLatin1Char('0')));
        stored.append(ids.last().toString() + QLatin1Char(';') + paths.at(k));
    }
    {
        QSettings list(listPath(), QSettings::IniFormat);
        list.setValue("awgDataFiles", paths);
        list.setValue("awgDataSignatures", digests);
        if (legacy)
            list.remove("awgDataIds");
        else
            list.setValue("awgDataIds", stored);
        list.remove("awgMergedJournals");
        list.remove("awgRemovedEntries");
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        QJsonArray ours = entries;
        QJsonArray ourIds = ids;
        ours.removeAt(3 + i);
        ourIds.removeAt(3 + i);
        QJsonObject journal {{"written", double(now + 1 + i)}, {"base", entries}, {"ours", ours}};
        if (!legacy) {
            journal.insert("baseIds", ids);
            journal.insert("oursIds", ourIds);
        }
        if (!writeFile(
                    settings
                            + QStringLiteral("FunctionGeneratorAwgFilesCollection.journal-%1.json")
                                      .arg(i, 6, 10, QLatin1Char('0')),
                    QJsonDocument(journal).toJson(QJsonDocument::Compact)))
            return false;
    }
    return true;
}

void start(benchmark::State &state, int count, int unseen, bool legacy)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!setUp(count, unseen, legacy)) {
            state.SkipWithError("cannot write the journals");
            return;
        }
        state.ResumeTiming();
        FunctionGeneratorAwgFilesCollection started;
        benchmark::DoNotOptimize(started.count());
    }
}

void few(benchmark::State &state)
{
    start(state, 30, 100, false);
}
void many(benchmark::State &state)
{
    start(state, 300, 1000, false);
}
void manyLegacy(benchmark::State &state)
{
    start(state, 300, 1000, true);
}

} // namespace

BENCHMARK(few)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(many)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(manyLegacy)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The list and the data folder in a folder of this run.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("corvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("pralune-bench"));

    {
        FunctionGeneratorAwgFilesCollection files;
        for (int k = 0; k < FunctionGeneratorAwgFilesCollection::maxFiles; ++k) {
            const QString source = home.path() + QStringLiteral("/w%1.csv").arg(k);
            if (!writeFile(source, QByteArray::number(k) + "\n") || files.addCopy(source) < 0)
                return 1;
        }
    }
    QSettings list(listPath(), QSettings::IniFormat);
    g_paths = list.value("awgDataFiles").toStringList();
    g_signatures = list.value("awgDataSignatures").toStringList();
    if (g_paths.size() != FunctionGeneratorAwgFilesCollection::maxFiles)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
