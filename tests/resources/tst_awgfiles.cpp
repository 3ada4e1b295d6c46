#include "resources/functiongeneratorawgfilescollection.h"

#include "simbench/simcontrol.h"

#include "support/filesizelimit.h"
#include "support/permissionsbind.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A string list claiming 2^31 - 1 entries, 35 bytes as Qt's store writes it.
const QByteArray poisonedValue = QByteArrayLiteral("@Variant(\\0\\0\\0\\xb\\x7f\\xff\\xff\\xff)");

// What this process has read so far, from any file: a start's hashing shows in it.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Imports picked in another copy of the program, killed right before it places the copy: its
// list names the import, whose file is not there. True when it was killed so.
bool importKilledBeforePlacing(const QString &picked)
{
    const pid_t child = ::fork();
    if (child == 0) {
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        seam.beforePlacing = [](const QString &) { ::raise(SIGKILL); };
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        FunctionGeneratorAwgFilesCollection killed;
        killed.addCopy(picked);
        ::_exit(2);
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}
// Runs run in a forked child that the placement seam kills at the instant it stands for: before
// a copy takes its final name, or with deleting, before a removed copy is deleted. The file name
// the seam was given, empty when the child never came there; status: the child's.
QString killedAt(bool deleting, const std::function<void()> &run, int *status)
{
    int told[2] = {-1, -1};
    if (::pipe(told) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(told[0]);
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        const auto kill = [&told](const QString &path) {
            const QByteArray said = QFile::encodeName(QFileInfo(path).fileName());
            if (::write(told[1], said.constData(), size_t(said.size())) != said.size())
                ::_exit(3);
            ::raise(SIGKILL);
        };
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        (deleting ? seam.beforeDeleting : seam.beforePlacing) = kill;
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        run();
        ::_exit(2);
    }
    ::close(told[1]);
    char buffer[256];
    QByteArray said;
    for (ssize_t got; child > 0 && (got = ::read(told[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, int(got));
    ::close(told[0]);
    if (child <= 0 || ::waitpid(child, status, 0) != child)
        return {};
    return QFile::decodeName(said);
}
} // namespace

// Each case gets a fresh collection over emptied data and configuration folders.
class TestAwgFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void naming_data();
    void naming();
    void refusesMissingOrEmptySource();
    void evictsLeastRecentlyUsedAtLimit();
    void unplayableCopyEvictsNothing();
    void allPinnedRefusesWithoutCopy();
    void pinsKeepCache();
    void removeRenumbers();
    void removeInvalidIndexIsIgnored();
    void signalQueries();
    void updateDropsOnlyVanished();
    void missingFilesKeepTheirUseOrder();
    void storeAndRestore();
    void restoreListsBeyondLimit();
    void restoreKeepsOnlyItsOwnFiles();
    void unreadableListIsMovedAside();
    void findByContent();
    void findByContentFollowsChangedCopies_data();
    void findByContentFollowsChangedCopies();
    void signature();
    void oddSourcesAreNotRead_data();
    void oddSourcesAreNotRead();
    void importSurvivesACrash();
    void killDuringImport_data();
    void killDuringImport();
    void nothingButStagingLeftoversIsRemovedAtStart_data();
    void nothingButStagingLeftoversIsRemovedAtStart();
    void movedHomeTakesOnlyTheSameFile_data();
    void movedHomeTakesOnlyTheSameFile();
    void importTakesNoNameInUse();
    void digestsAreKeptWithTheList_data();
    void digestsAreKeptWithTheList();
    void placementNeverReplaces_data();
    void placementNeverReplaces();
    void stopBetweenListAndPlacement();
    void importStaysListed_data();
    void importStaysListed();
    void removeReachesEveryCopy();
    void mergeEvictsNothing();
    void danglingLinkAtTheName();
    void stagingNamesAreTheProgramsOwn_data();
    void stagingNamesAreTheProgramsOwn();
    void settingsFolderIsLeftAlone_data();
    void settingsFolderIsLeftAlone();
    void movedFileIsHashedOncePerRestore();
    void movedCopiesBeyondTheLimit();
    void mergeOfOneRun_data();
    void mergeOfOneRun();
    void startDuringAnotherCopysImport_data();
    void startDuringAnotherCopysImport();
    void pendingDeletionStaysInTheDataFolder_data();
    void pendingDeletionStaysInTheDataFolder();

private:
    static QString listPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                + "/FunctionGeneratorAwgFilesCollection.ini";
    }
    QString source(const QString &name, const QByteArray &content = "t;u\n1;2\n3;4\n")
    {
        const QString path = m_sources.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    // A file in the data folder named as an import's copy is while it is made.
    static QString staging(const QDir &folder, const QString &token, const QByteArray &content,
                           bool old)
    {
        const QString path = folder.filePath(
                QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix) + token
                + QLatin1String(FunctionGeneratorAwgFilesCollection::stagingSuffix));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
            || !file.flush())
            qFatal("cannot write %s", qPrintable(path));
        if (old)
            age(file);
        return path;
    }
    static void ageAt(const QString &path, int seconds = 0)
    {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            qFatal("cannot open %s", qPrintable(path));
        if (seconds == 0)
            age(file);
        else if (!file.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                                   QFileDevice::FileModificationTime))
            qFatal("cannot set the time of %s", qPrintable(path));
    }
    static void age(QFile &file)
    {
        file.setFileTime(QDateTime::currentDateTime().addSecs(
                                 -10 * FunctionGeneratorAwgFilesCollection::stagingAgeSeconds),
                         QFileDevice::FileModificationTime);
    }
    // Held as a running import holds its copy; the lock goes with the descriptor.
    static int lockAsAnImport(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            qFatal("cannot lock %s", qPrintable(path));
        return fd;
    }
    // Every file under folder, links followed, by its path from there: what it holds.
    static QMap<QString, QByteArray> contentOf(const QString &folder)
    {
        QMap<QString, QByteArray> found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            found.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
        }
        return found;
    }
    static QString mergeLockPath()
    {
        return QFileInfo(listPath()).absolutePath()
                + "/FunctionGeneratorAwgFilesCollection.merge.lock";
    }
    // Held as another copy of the program holds it while it merges; goes with the descriptor.
    static int holdMergeLock()
    {
        QDir().mkpath(QFileInfo(listPath()).absolutePath());
        const int fd = ::open(QFile::encodeName(mergeLockPath()).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            qFatal("cannot hold the merge lock");
        return fd;
    }
    // The files in the settings folder that keep a run's changes for a later merge.
    static QStringList journals()
    {
        return QDir(QFileInfo(listPath()).absolutePath())
                .entryList({"FunctionGeneratorAwgFilesCollection.journal-*"},
                           QDir::Files | QDir::Hidden);
    }
    static QStringList storedList()
    {
        return QSettings(listPath(), QSettings::IniFormat).value("awgDataFiles").toStringList();
    }
    static QByteArray contentAt(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    // A home of its own under base, as the user's; HOME comes back when the guard goes.
    struct Home
    {
        QTemporaryDir base;
        QByteArray saved = qgetenv("HOME");
        Home() { use("home"); }
        ~Home() { qputenv("HOME", saved); }
        void use(const QString &name)
        {
            QDir().mkpath(base.filePath(name));
            qputenv("HOME", QFile::encodeName(base.filePath(name)));
        }
        QString path(const QString &name) const { return base.filePath(name); }
    };
    QTemporaryDir m_sources;
};

void TestAwgFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("corvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("pralune"));
}

void TestAwgFiles::init()
{
    QDir(FunctionGeneratorAwgFilesCollection::dataPath()).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
    FunctionGeneratorAwgFilesCollection::setPlacementSeam({});
    FunctionGeneratorAwgFilesCollection::setMergeLockPause({});
}

void TestAwgFiles::naming_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("copies");
    QTest::newRow("plain") << "wave.csv" << QStringList {"wave.csv", "wave_1.csv", "wave_2.csv"};
    QTest::newRow("two dots") << "a.b.csv" << QStringList {"a.b.csv", "a_1.b.csv", "a_2.b.csv"};
    QTest::newRow("no suffix") << "noext" << QStringList {"noext", "noext_1.", "noext_2."};
}

void TestAwgFiles::naming()
{
    QFETCH(QString, name);
    QFETCH(QStringList, copies);
    FunctionGeneratorAwgFilesCollection collection;
    QSignalSpy added(&collection, &FunctionGeneratorAwgFilesCollection::added);
    const QString path = source(name);
    for (int i = 0; i < copies.size(); ++i) {
        QCOMPARE(collection.addCopy(path), i);
        QCOMPARE(collection.file(i),
                 FunctionGeneratorAwgFilesCollection::dataPath() + copies.at(i));
        QVERIFY(QFile::exists(collection.file(i)));
        QCOMPARE(added.takeFirst().at(0).toInt(), i);
    }
    QCOMPARE(collection.useOrder(), (QVector<int> {0, 1, 2}));
    QVERIFY(FunctionGeneratorAwgFilesCollection::dataPath().endsWith("/corvanta/pralune/awg/"));
}

void TestAwgFiles::refusesMissingOrEmptySource()
{
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.addCopy(m_sources.filePath("missing.csv")), -1);
    QCOMPARE(collection.addCopy(source("empty.csv", QByteArray())), -1);
    QCOMPARE(collection.count(), 0);
    QVERIFY(QDir(FunctionGeneratorAwgFilesCollection::dataPath()).isEmpty());
}

void TestAwgFiles::evictsLeastRecentlyUsedAtLimit()
{
    FunctionGeneratorAwgFilesCollection collection;
    for (int i = 0; i < 20; ++i)
        QCOMPARE(collection.addCopy(source(QStringLiteral("f%1.csv").arg(i), "1\n")), i);
    collection.lock(0); // pinned and most recently used
    collection.unlock(0); // still most recently used, no longer pinned

    QSignalSpy removed(&collection, &FunctionGeneratorAwgFilesCollection::removed);
    QSignalSpy added(&collection, &FunctionGeneratorAwgFilesCollection::added);
    QCOMPARE(collection.addCopy(source("new.csv", "2\n")), 19);
    QCOMPARE(collection.count(), 20);
    // New files join the use order at its end, so the newest unpinned file goes first.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(0).toInt(), 19);
    QCOMPARE(added.first().at(0).toInt(), 19);

    // A never pinned new file is the first to go at the next import.
    const QString newest = collection.file(19);
    QCOMPARE(collection.addCopy(source("newer.csv", "3\n")), 19);
    QCOMPARE(collection.indexOf(newest), -1);
    QVERIFY(!QFile::exists(newest));
    QCOMPARE(collection.count(), 20);
}

// Its importer refuses a copy with nothing to play and removes it again; that must leave every
// file that was listed before.
void TestAwgFiles::unplayableCopyEvictsNothing()
{
    FunctionGeneratorAwgFilesCollection collection;
    QStringList listed;
    for (int i = 0; i < 20; ++i)
        listed << collection.file(collection.addCopy(source(QStringLiteral("f%1.csv").arg(i))));
    QSignalSpy removed(&collection, &FunctionGeneratorAwgFilesCollection::removed);
    const int refused = collection.addCopy(source("alltext.csv", "name;value\nfoo;bar\n"));
    QCOMPARE(refused, 20);
    QCOMPARE(removed.size(), 0);
    collection.remove(refused);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(collection.file(i), listed.at(i));
    QCOMPARE(collection.count(), 20);
}

void TestAwgFiles::allPinnedRefusesWithoutCopy()
{
    FunctionGeneratorAwgFilesCollection collection;
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(collection.addCopy(source(QStringLiteral("f%1.csv").arg(i), "1\n")), i);
        collection.lock(i);
    }
    const int onDisk = QDir(FunctionGeneratorAwgFilesCollection::dataPath()).count();
    QCOMPARE(collection.addCopy(source("extra.csv", "1\n")), -1);
    QCOMPARE(collection.count(), 20);
    QCOMPARE(int(QDir(FunctionGeneratorAwgFilesCollection::dataPath()).count()), onDisk);

    collection.unlock(7);
    QCOMPARE(collection.addCopy(source("extra.csv", "1\n")), 19);
    QCOMPARE(collection.count(), 20);
}

void TestAwgFiles::pinsKeepCache()
{
    FunctionGeneratorAwgFilesCollection collection;
    for (int i = 0; i < 4; ++i)
        collection.addCopy(source(QStringLiteral("f%1.csv").arg(i)));
    collection.lock(3);
    collection.lock(3);
    QCOMPARE(collection.useOrder().first(), 3);
    QCOMPARE(collection.countSignals(3), 2);
    collection.unlock(3);
    QCOMPARE(collection.pinCount(3), 1);
    QVERIFY(collection.isCached(3));
    collection.unlock(3);
    QCOMPARE(collection.pinCount(3), 0);
    QVERIFY(!collection.isCached(3));
    collection.unlock(3);
    QCOMPARE(collection.pinCount(3), 0);
    collection.lock(99); // ignored
    collection.unlock(-1);
    QCOMPARE(collection.useOrder().size(), 4);
}

void TestAwgFiles::removeRenumbers()
{
    FunctionGeneratorAwgFilesCollection collection;
    collection.addCopy(source("A.csv", "1\n"));
    collection.addCopy(source("B.csv", "2\n"));
    collection.addCopy(source("C.csv", "3\n"));
    collection.lock(1);
    collection.lock(0);
    collection.lock(2); // use order [2, 0, 1]
    QCOMPARE(collection.useOrder(), (QVector<int> {2, 0, 1}));
    QCOMPARE(collection.data(2, 0), QVector<double> {3}); // cached before the move
    const QString b = collection.file(1);

    QSignalSpy removed(&collection, &FunctionGeneratorAwgFilesCollection::removed);
    collection.remove(1); // pinned files are removed all the same
    QCOMPARE(removed.takeFirst().at(0).toInt(), 1);
    QVERIFY(!QFile::exists(b));
    QCOMPARE(collection.count(), 2);
    QVERIFY(collection.file(1).endsWith("C.csv"));
    QCOMPARE(collection.useOrder(), (QVector<int> {1, 0}));
    QCOMPARE(collection.pinCount(1), 1);
    QVERIFY(collection.isCached(1));
    QCOMPARE(collection.data(1, 0), QVector<double> {3});
}

void TestAwgFiles::removeInvalidIndexIsIgnored()
{
    FunctionGeneratorAwgFilesCollection collection;
    collection.addCopy(source("A.csv"));
    QSignalSpy removed(&collection, &FunctionGeneratorAwgFilesCollection::removed);
    collection.remove(-1);
    collection.remove(1);
    QCOMPARE(collection.count(), 1);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(collection.file(1), QString());
    QCOMPARE(collection.file(-1), QString());
}

void TestAwgFiles::signalQueries()
{
    FunctionGeneratorAwgFilesCollection collection;
    collection.addCopy(source("two.csv", "left;right\n1;10\n2;20\n"));
    collection.addCopy(source("bare.csv", "5\n6\n"));
    QCOMPARE(collection.countSignals(0), 2);
    QCOMPARE(collection.signalNames(0), (QStringList {"left", "right"}));
    QCOMPARE(collection.data(0, 1), (QVector<double> {10, 20}));
    QVERIFY(collection.data(0, 5).isEmpty());
    QVERIFY(collection.data(0, -1).isEmpty());
    QVERIFY(collection.signalNames(1).isEmpty());
    QCOMPARE(collection.data(1, 0), (QVector<double> {5, 6}));
    QCOMPARE(collection.countSignals(7), 0);
}

// Only a file gone from the disk leaves the list. One that cannot be read or played now stays
// on disk for its user to remove or mend, and what was read of it is forgotten, so that a mended
// file is read afresh; a file a channel plays keeps what was read.
void TestAwgFiles::updateDropsOnlyVanished()
{
    FunctionGeneratorAwgFilesCollection collection;
    collection.addCopy(source("good.csv"));
    collection.addCopy(source("blank.csv", "\n\n"));
    collection.addCopy(source("gone.csv"));
    collection.addCopy(source("locked.csv"));
    collection.lock(0);
    const QString blank = collection.file(1);
    const QString locked = collection.file(3);
    QFile::remove(collection.file(2));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const auto readable = qScopeGuard([&] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    QCOMPARE(collection.countSignals(1), 0);
    collection.update();
    QCOMPARE(collection.count(), 3);
    QVERIFY(collection.file(0).endsWith("good.csv"));
    QCOMPARE(collection.file(1), blank);
    QCOMPARE(collection.file(2), locked);
    QVERIFY(QFile::exists(blank));
    QVERIFY(QFile::exists(locked));
    QVERIFY(collection.isCached(0));
    QVERIFY(!collection.isCached(1));
    collection.unlock(0);
}

// A pick while the data folder's drive is away keeps every other entry unseen: the stored list
// keeps them in the order they were used, which decides what a later import evicts.
void TestAwgFiles::missingFilesKeepTheirUseOrder()
{
    FunctionGeneratorAwgFilesCollection collection;
    for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"})
        collection.addCopy(source(QString::fromLatin1(name)));
    collection.lock(2);
    collection.unlock(2);
    collection.store();
    QStringList before = storedList();
    QCOMPARE(before.size(), 5);
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    const QString away = folder.absolutePath() + QStringLiteral(".away");
    QVERIFY(QDir().rename(folder.absolutePath(), away));
    QVERIFY(QDir().mkpath(folder.absolutePath()));
    const QString picked = before.at(1);
    collection.update(picked);
    QCOMPARE(collection.count(), 0);
    collection.store();
    before.removeOne(picked);
    QCOMPARE(storedList(), before);
    QVERIFY(QDir(folder.absolutePath()).removeRecursively());
    QVERIFY(QDir().rename(away, folder.absolutePath()));
}

void TestAwgFiles::storeAndRestore()
{
    {
        FunctionGeneratorAwgFilesCollection collection;
        collection.addCopy(source("a.csv"));
        collection.addCopy(source("b.csv"));
        collection.addCopy(source("c.csv"));
        collection.lock(1);
        collection.store();
        QFile::remove(collection.file(2)); // stale entries are skipped
    }
    const QString list = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
            + "/FunctionGeneratorAwgFilesCollection.ini";
    QVERIFY(QFile::exists(list));
    QCOMPARE(QSettings(list, QSettings::IniFormat).value("awgDataFiles").toStringList().size(), 3);

    FunctionGeneratorAwgFilesCollection restored;
    QCOMPARE(restored.count(), 2);
    QVERIFY(restored.file(0).endsWith("b.csv"));
    QVERIFY(restored.file(1).endsWith("a.csv"));
    QCOMPARE(restored.useOrder(), (QVector<int> {0, 1}));
    QCOMPARE(restored.pinCount(0), 0);
}

// Two copies' imports together may list more than the limit: a start lists them all, and only an
// import evicts.
void TestAwgFiles::restoreListsBeyondLimit()
{
    QStringList paths;
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    for (int i = 0; i < 25; ++i) {
        paths << folder.filePath(QStringLiteral("r%1.csv").arg(i));
        QVERIFY(QFile::copy(source(QStringLiteral("r%1.csv").arg(i)), paths.last()));
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    {
        QSettings list(config + "/FunctionGeneratorAwgFilesCollection.ini", QSettings::IniFormat);
        list.setValue("awgDataFiles", paths);
    }
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.count(), 25);
    QCOMPARE(collection.file(24), paths.at(24));
}

// The list may name any file; the collection deletes the files it lists, so it keeps only
// regular files inside its data folder, each once, and leaves everything else alone.
void TestAwgFiles::restoreKeepsOnlyItsOwnFiles()
{
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    const QString own = folder.filePath(QStringLiteral("own.csv"));
    QVERIFY(QFile::copy(source(QStringLiteral("own.csv")), own));
    const QString outside = source(QStringLiteral("outside.csv"));
    const QString linkOut = folder.filePath(QStringLiteral("link-out.csv"));
    QVERIFY(QFile::link(outside, linkOut));
    const QString linkOwn = folder.filePath(QStringLiteral("link-own.csv"));
    QVERIFY(QFile::link(own, linkOwn));
    const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(folder.mkdir(QStringLiteral("folder.csv")));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    {
        QSettings list(config + "/FunctionGeneratorAwgFilesCollection.ini", QSettings::IniFormat);
        list.setValue("awgDataFiles",
                      QStringList {own, outside, own, folder.filePath("../awg/own.csv"), linkOwn,
                                   linkOut, "/dev/zero", fifo, folder.filePath("folder.csv"),
                                   folder.filePath("missing.csv"), QString()});
        // The copy's digest proves it the entry's own, which its remove deletes.
        const QFileInfo info(own);
        list.setValue("awgDataSignatures",
                      QStringList {QStringLiteral("%1;%2;%3")
                                           .arg(info.size())
                                           .arg(info.lastModified().toMSecsSinceEpoch())
                                           .arg(QString(createSignature(own).toHex()))});
    }

    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.count(), 1);
    QCOMPARE(collection.file(0), own);
    collection.remove(0);
    QCOMPARE(collection.count(), 0);
    collection.update();
    QVERIFY(!QFile::exists(own));
    QVERIFY(QFile::exists(outside));
    QVERIFY(QFileInfo(linkOut).isSymLink());
    QVERIFY(QFileInfo(fifo).exists());
}

void TestAwgFiles::unreadableListIsMovedAside()
{
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    const QString own = folder.filePath(QStringLiteral("own.csv"));
    QVERIFY(QFile::copy(source(QStringLiteral("own.csv")), own));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    const QString list = config + "/FunctionGeneratorAwgFilesCollection.ini";
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nawgDataFiles=" + poisonedValue + "\n");
    }
    simbench::clearTraceLines();
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.count(), 0);
    QVERIFY(!QFile::exists(list));
    const QStringList aside =
            QDir(config).entryList({"FunctionGeneratorAwgFilesCollection.ini.corrupt-*"});
    QCOMPARE(aside.size(), 1);
    const std::vector<std::string> trace = simbench::traceLines();
    QCOMPARE(int(trace.size()), 1);
    QVERIFY(QString::fromStdString(trace.front()).contains(list));

    // The next store starts a new list.
    QCOMPARE(collection.addCopy(own), 0);
    collection.store();
    FunctionGeneratorAwgFilesCollection restored;
    QCOMPARE(restored.count(), 1);
}

void TestAwgFiles::findByContent()
{
    FunctionGeneratorAwgFilesCollection collection;
    collection.addCopy(source("one.csv", "1\n"));
    collection.addCopy(source("two.csv", "2\n"));
    QCOMPARE(collection.findByContent(source("other-name.csv", "2\n")), 1);
    QCOMPARE(collection.findByContent(source("fresh.csv", "3\n")), -1);

    // An unreadable import, and held copies that became unreadable, are nobody's duplicates.
    QFile::remove(collection.file(0));
    QCOMPARE(collection.findByContent(m_sources.filePath("missing.csv")), -1);
    QCOMPARE(collection.findByContent(m_sources.path()), -1);
}

void TestAwgFiles::findByContentFollowsChangedCopies_data()
{
    QTest::addColumn<QByteArray>("rewritten");
    QTest::addColumn<bool>("sameTime");
    QTest::addColumn<bool>("matchesOld");
    QTest::newRow("other size") << QByteArray("22\n") << false << false;
    QTest::newRow("same size, later time") << QByteArray("3\n") << false << false;
    // A copy is not hashed again while its size and time stand: each import compares with the
    // digest kept, not with a new reading of every listed file.
    QTest::newRow("same size and time") << QByteArray("3\n") << true << true;
}

// Each listed copy's digest is kept from one import to the next; a copy changed on disk since is
// compared by what it holds now.
void TestAwgFiles::findByContentFollowsChangedCopies()
{
    QFETCH(QByteArray, rewritten);
    QFETCH(bool, sameTime);
    QFETCH(bool, matchesOld);
    FunctionGeneratorAwgFilesCollection collection;
    collection.addCopy(source("one.csv", "1\n"));
    // Asked about first, as an import does: the copy takes the digest already made.
    const QString two = source("two.csv", "2\n");
    QCOMPARE(collection.findByContent(two), -1);
    QCOMPARE(collection.addCopy(two), 1);
    QCOMPARE(collection.findByContent(source("same-as-two.csv", "2\n")), 1);

    QFile copy(collection.file(1));
    const QDateTime time = QFileInfo(copy).lastModified();
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(copy.write(rewritten), qint64(rewritten.size()));
    QVERIFY(copy.flush()); // before the time is set, or the write sets it again
    QVERIFY(copy.setFileTime(sameTime ? time : time.addSecs(10),
                             QFileDevice::FileModificationTime));
    copy.close();

    QCOMPARE(collection.findByContent(source("old.csv", "2\n")), matchesOld ? 1 : -1);
    QCOMPARE(collection.findByContent(source("new.csv", rewritten)), matchesOld ? -1 : 1);
}

void TestAwgFiles::signature()
{
    QCOMPARE(createSignature(source("abc", "abc")).toHex(),
             QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
    QCOMPARE(createSignature(source("empty", QByteArray())).size(), 20);
    QVERIFY(createSignature(m_sources.filePath("nothing")).isEmpty());
    // A device never ends: it has no content to compare.
    QVERIFY(createSignature(QStringLiteral("/dev/zero")).isEmpty());
}

void TestAwgFiles::oddSourcesAreNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("sparse 1 GiB") << "1";
    QTest::newRow("sparse 4 GiB") << "4";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "/dev/zero";
    QTest::newRow("folder") << "folder";
}

// A source beyond the reader's bound, or no regular file, is neither hashed nor copied: the
// bound used to be met only on the whole copy, and a FIFO never ends.
void TestAwgFiles::oddSourcesAreNotRead()
{
    QFETCH(QString, kind);
    QString path;
    int fifo = -1;
    if (kind == QLatin1String("fifo")) {
        path = m_sources.filePath("fifo.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        fifo = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(fifo >= 0);
    } else if (kind == QLatin1String("folder")) {
        path = m_sources.filePath("folder.csv");
        QVERIFY(QDir().mkpath(path));
    } else if (kind.startsWith('/')) {
        path = kind;
    } else {
        path = source("big.csv");
        QVERIFY(QFile(path).resize(kind.toLongLong() << 30)); // sparse: nothing is written
    }
    const auto cleanup = qScopeGuard([&] {
        if (fifo >= 0)
            ::close(fifo);
        if (!path.startsWith("/dev/"))
            QDir(path).exists() ? QDir(path).removeRecursively() : QFile::remove(path);
    });
    QCOMPARE(awgSourceRefusal(path),
             kind.front().isDigit() ? AwgSourceRefusal::TooLarge : AwgSourceRefusal::NotRegular);
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.addCopy(source("listed.csv")), 0);
    const QStringList before = QDir(FunctionGeneratorAwgFilesCollection::dataPath()).entryList();
    QCOMPARE(collection.findByContent(path), -1);
    QCOMPARE(collection.addCopy(path), -1);
    QCOMPARE(collection.count(), 1);
    QCOMPARE(QDir(FunctionGeneratorAwgFilesCollection::dataPath()).entryList(), before);
}

// The list is stored at each change: a run that ends without closing (a kill, a power cut)
// keeps its imports listed, where a file imported then was lost, its copy left for good.
void TestAwgFiles::importSurvivesACrash()
{
    FunctionGeneratorAwgFilesCollection running;
    QCOMPARE(running.addCopy(source("a.csv")), 0);
    QCOMPARE(running.addCopy(source("b.csv")), 1);
    const QString evicted = running.file(0);
    running.remove(0);
    // Read back while the first still runs, as the next start after a kill would.
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), 1);
    QCOMPARE(next.file(0), running.file(0));
    QVERIFY(QFile::exists(running.file(0)));
    QVERIFY(!QFile::exists(evicted));
}

void TestAwgFiles::killDuringImport_data()
{
    QTest::addColumn<QString>("instant");
    QTest::addColumn<bool>("listed"); // the import is listed at the next start
    QTest::addColumn<bool>("removed"); // the staging leftover is removed at that start
    QTest::newRow("while copying") << "copying" << false << true;
    QTest::newRow("after the list was stored") << "stored" << false << true;
    QTest::newRow("between the final name and the staging one's removal")
            << "linked" << true << true;
    QTest::newRow("without links, between the name's reservation and the rename")
            << "reserved" << true << true;
    QTest::newRow("without links, reserved for another copy")
            << "reserved elsewhere" << true << true;
    QTest::newRow("while another running import still holds its copy") << "held" << false << false;
    QTest::newRow("between the copy's creation and its lock") << "fresh" << false << false;
}

// An import copies under a staging name, stores the list naming the final name, then takes it: a
// run killed at any instant leaves a listed file or a staging leftover. The start removes a
// leftover only when no running import holds it and it is older than an import takes to lock it;
// the listed files and the others stay.
void TestAwgFiles::killDuringImport()
{
    QFETCH(QString, instant);
    QFETCH(bool, listed);
    QFETCH(bool, removed);
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    QString kept;
    {
        FunctionGeneratorAwgFilesCollection first;
        kept = first.file(first.addCopy(source("kept.csv")));
    }
    const QString hand = folder.filePath("hand.csv");
    QVERIFY(QFile::copy(source("hand-source.csv"), hand));
    const QString final = folder.filePath("new.csv");
    const QByteArray content("t\n1\n2\n");
    const QString leftover = staging(folder, "Ab12Cd", content, instant != "fresh");
    int held = -1;
    const auto release = qScopeGuard([&] {
        if (held >= 0)
            ::close(held);
    });
    if (instant == "held")
        held = lockAsAnImport(leftover);
    if (instant == "stored" || instant == "linked") {
        QSettings list(listPath(), QSettings::IniFormat);
        list.setValue("awgDataFiles", QStringList {kept, final});
    }
    if (instant.startsWith("reserved")) {
        // The name reserved by an empty file, the list naming it with the copy's digest (or with
        // another file's, when the leftover is not that import's copy).
        const QByteArray named = instant == "reserved" ? content : QByteArray("t\n3\n4\n");
        QSettings list(listPath(), QSettings::IniFormat);
        const QStringList digests = list.value("awgDataSignatures").toStringList();
        list.setValue("awgDataFiles", QStringList {kept, final});
        list.setValue("awgDataSignatures",
                      QStringList {digests.value(0),
                                   QStringLiteral("%1;0;%2")
                                           .arg(named.size())
                                           .arg(QString(QCryptographicHash::hash(
                                                                named, QCryptographicHash::Sha1)
                                                                .toHex()))});
        list.sync();
        writeFile(final, {});
    }
    if (instant == "linked")
        QCOMPARE(::link(QFile::encodeName(leftover).constData(),
                        QFile::encodeName(final).constData()),
                 0);

    simbench::clearTraceLines();
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), listed ? 2 : 1);
    QCOMPARE(next.file(0), kept);
    QCOMPARE(next.indexOf(final), listed ? 1 : -1);
    QCOMPARE(QFile::exists(leftover), !removed);
    QVERIFY(QFile::exists(kept));
    QVERIFY(QFile::exists(hand));
    if (listed) {
        QFile file(final);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Another's reservation is left as it is.
        QCOMPARE(file.readAll(), instant == "reserved elsewhere" ? QByteArray() : content);
    }
    const std::vector<std::string> trace = simbench::traceLines();
    QCOMPARE(int(trace.size()), removed ? 1 : 0);
    if (removed)
        QVERIFY(QString::fromStdString(trace.front()).contains(leftover));
}

void TestAwgFiles::nothingButStagingLeftoversIsRemovedAtStart_data()
{
    QTest::addColumn<QString>("disturbance");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("listed"); // at the start after it; -1: any number
    const struct
    {
        const char *name;
        int listed;
    } disturbances[] = {
            {"home moved", 3},
            {"Documents renamed", 3},
            {"list cut inside an entry", -1},
            {"second list line", -1},
            {"list @Invalid()", -1},
            {"empty list value", -1},
            {"bad @Variant", -1},
            {"unclosed quote", -1},
            {"list save refused", 0},
            {"second copy closing last", 3},
            {"second copy starting during an import", 3},
            {"awg folder a link to a user folder", 3},
            {"hand-saved file", 3},
    };
    for (const auto &d : disturbances)
        for (const char *content : {"imports only", "user's files", "staging files"})
            QTest::addRow("%s, %s", d.name, content) << d.name << content << d.listed;
}

// The data folder lies among the user's documents, and the list may be lost, old or unreadable:
// every case that once cost a user's files. Nothing but a staging leftover no running import
// holds is ever removed, whatever the list names; a moved home keeps its imports listed.
void TestAwgFiles::nothingButStagingLeftoversIsRemovedAtStart()
{
    QFETCH(QString, disturbance);
    QFETCH(QString, content);
    QFETCH(int, listed);
    QTemporaryDir base;
    const QByteArray home = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    const auto useHome = [&](const QString &name) {
        qputenv("HOME", QFile::encodeName(base.filePath(name)));
        QVERIFY(QDir().mkpath(base.filePath(name)));
    };
    useHome("home");
    const QString awg = FunctionGeneratorAwgFilesCollection::dataPath();
    QVERIFY(awg.startsWith(base.filePath("home/")));
    QDir folder(awg);
    if (disturbance == "awg folder a link to a user folder") {
        QVERIFY(folder.rmdir(awg));
        QVERIFY(QDir().mkpath(base.filePath("mine")));
        QVERIFY(QFile::copy(source("mine.csv"), base.filePath("mine/mine.csv")));
        QVERIFY(QFile::link(base.filePath("mine"), QDir::cleanPath(awg)));
    }
    if (disturbance == "list save refused")
        QVERIFY(QDir().mkpath(listPath())); // what is no regular file is never written
    // The user's own file of an imported file's name is kept, and the import takes another.
    QVERIFY(QFile::copy(source("b.csv", "user's\n"), folder.filePath("b.csv")));

    std::unique_ptr<FunctionGeneratorAwgFilesCollection> other;
    {
        FunctionGeneratorAwgFilesCollection first;
        QCOMPARE(first.addCopy(source("a.csv", "1\n")), 0);
        QCOMPARE(first.addCopy(source("b.csv", "2\n")), 1);
        QCOMPARE(first.file(1), folder.filePath("b_1.csv"));
        if (disturbance == "second copy closing last")
            other = std::make_unique<FunctionGeneratorAwgFilesCollection>();
        QCOMPARE(first.addCopy(source("c.csv", "3\n")), 2);
        QCOMPARE(first.listStored(), disturbance != "list save refused");
    }
    if (other) {
        other->store(); // its list of two; the other's third import stays
        other.reset();
    }

    QStringList removable;
    int held = -1;
    const auto release = qScopeGuard([&] {
        if (held >= 0)
            ::close(held);
    });
    if (content == "user's files") {
        QVERIFY(QFile::copy(source("own.csv"), folder.filePath("own.csv")));
        QVERIFY(QFile::copy(source(".notes"), folder.filePath(".notes")));
        QVERIFY(folder.mkpath("sub"));
        QVERIFY(QFile::copy(source("inner.csv"), folder.filePath("sub/inner.csv")));
        // Named like a leftover, but a folder and a link are no import's copies.
        QVERIFY(folder.mkpath(".awgimport-dir.partial"));
        QVERIFY(QFile::link(source("outside.csv"), folder.filePath(".awgimport-link.partial")));
    } else if (content == "staging files") {
        removable << QFileInfo(staging(folder, "killed", "1\n", true)).fileName();
        held = lockAsAnImport(staging(folder, "running", "2\n", true));
        staging(folder, "new", "3\n", false);
    }
    if (disturbance == "hand-saved file")
        QVERIFY(QFile::copy(source("saved.csv"), folder.filePath("saved.csv")));
    if (disturbance == "second copy starting during an import")
        held = lockAsAnImport(staging(folder, "large", QByteArray(1 << 20, '1'), true));
    const QMap<QString, QByteArray> before = contentOf(awg);

    if (disturbance == "home moved") {
        QVERIFY(QDir().rename(base.filePath("home"), base.filePath("moved")));
        useHome("moved");
    } else if (disturbance == "Documents renamed") {
        // The list stays where it was; the documents are found under another name.
        QVERIFY(QDir().rename(base.filePath("home/Documents"), base.filePath("home/Dokumente")));
        useHome("home2");
        QVERIFY(QFile::link(base.filePath("home/.qttest"), base.filePath("home2/.qttest")));
        QVERIFY(QFile::link(base.filePath("home/Dokumente"), base.filePath("home2/Documents")));
    } else if (disturbance != "list save refused"
               && (disturbance.contains("list") || disturbance.contains("quote"))) {
        QFile file(listPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const int value = text.indexOf("awgDataFiles=") + int(qstrlen("awgDataFiles="));
        const int end = text.indexOf('\n', value);
        QVERIFY(value > int(qstrlen("awgDataFiles=")) && end > value);
        if (disturbance == "list cut inside an entry")
            text = text.left(text.indexOf("b_1", value) + 1);
        else if (disturbance == "second list line")
            text.append("awgDataFiles=" + QFile::encodeName(folder.filePath("c.csv")) + "\n");
        else if (disturbance == "list @Invalid()")
            text.replace(value, end - value, "@Invalid()");
        else if (disturbance == "empty list value")
            text.replace(value, end - value, "");
        else if (disturbance == "bad @Variant")
            text.replace(value, end - value, "@Variant(\\0\\0\\0\\x7f");
        else if (disturbance == "unclosed quote")
            text.replace(value, end - value, "\"" + text.mid(value, end - value));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    FunctionGeneratorAwgFilesCollection start;
    const QString now = FunctionGeneratorAwgFilesCollection::dataPath();
    QMap<QString, QByteArray> expected = before;
    for (const QString &gone : removable)
        expected.remove(gone);
    QCOMPARE(contentOf(now), expected);
    if (listed >= 0)
        QCOMPARE(start.count(), listed);
    for (int i = 0; i < start.count(); ++i)
        QVERIFY2(start.file(i).startsWith(now), qPrintable(start.file(i)));
    if (disturbance == "list save refused")
        QVERIFY(QDir().rmdir(listPath()));
}

void TestAwgFiles::movedHomeTakesOnlyTheSameFile_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file of that name after the move
    QTest::addColumn<int>("seconds"); // its time moved by
    QTest::addColumn<bool>("listed");
    QTest::newRow("the same file") << QByteArray("1\n2\n") << 0 << true;
    QTest::newRow("another file of that size and time") << QByteArray("3\n4\n") << 0 << false;
    // Copied without times (cp -r, an archive of whole seconds): the time is only a hint.
    QTest::newRow("the same content at another time") << QByteArray("1\n2\n") << 10 << true;
    QTest::newRow("another size") << QByteArray("1\n2\n3\n") << 0 << false;
}

// A listed path that no longer resolves is looked for under its name in the data folder; only
// the file with the size and digest stored with it is taken, and no other is removed.
void TestAwgFiles::movedHomeTakesOnlyTheSameFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, seconds);
    QFETCH(bool, listed);
    QTemporaryDir base;
    const QByteArray home = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    qputenv("HOME", QFile::encodeName(base.filePath("home")));
    QString copy;
    {
        FunctionGeneratorAwgFilesCollection first;
        copy = first.file(first.addCopy(source("a.csv", "1\n2\n")));
    }
    QVERIFY(QDir().rename(base.filePath("home"), base.filePath("moved")));
    qputenv("HOME", QFile::encodeName(base.filePath("moved")));
    QFile file(FunctionGeneratorAwgFilesCollection::dataPath() + "a.csv");
    const QDateTime time = QFileInfo(file).lastModified();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(time.addSecs(seconds), QFileDevice::FileModificationTime));
    file.close();

    FunctionGeneratorAwgFilesCollection start;
    QCOMPARE(start.count(), listed ? 1 : 0);
    if (listed)
        QCOMPARE(start.file(0), file.fileName());
    QVERIFY(file.exists());
    QVERIFY(copy.startsWith(base.filePath("home/")));
}

// The copy takes its name without replacing a file that has it, and leaves no staging file.
void TestAwgFiles::importTakesNoNameInUse()
{
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.file(collection.addCopy(source("wave.csv", "1\n"))),
             folder.filePath("wave.csv"));
    // A source named like a staging file is not copied under a name the start would remove.
    const QString odd = collection.file(
            collection.addCopy(source(QStringLiteral(".awgimport-x.partial"), "2\n")));
    QVERIFY(!FunctionGeneratorAwgFilesCollection::isStagingName(QFileInfo(odd).fileName()));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
             (QStringList {"awgimport-x.partial", "wave.csv"}));
    QVERIFY(collection.listStored());
}

void TestAwgFiles::digestsAreKeptWithTheList_data()
{
    QTest::addColumn<bool>("sameTime");
    QTest::addColumn<bool>("matchesOld");
    // Changed behind the collection's back with its size and time kept: only the kept digest
    // still names the old content, so matching it shows that nothing was hashed again.
    QTest::newRow("same size and time") << true << true;
    QTest::newRow("later time") << false << false;
}

// Each listed file's digest is stored with the list, with its size and time: the first import
// after a start hashed every listed file again (seconds with large files).
void TestAwgFiles::digestsAreKeptWithTheList()
{
    QFETCH(bool, sameTime);
    QFETCH(bool, matchesOld);
    QString copy;
    {
        FunctionGeneratorAwgFilesCollection first;
        const QString two = source("two.csv", "2\n");
        QCOMPARE(first.findByContent(two), -1);
        copy = first.file(first.addCopy(two));
    }
    QFile file(copy);
    const QDateTime time = QFileInfo(file).lastModified();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write("3\n"), qint64(2));
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(sameTime ? time : time.addSecs(10),
                             QFileDevice::FileModificationTime));
    file.close();

    FunctionGeneratorAwgFilesCollection restarted;
    QCOMPARE(restarted.count(), 1);
    QCOMPARE(restarted.findByContent(source("old.csv", "2\n")), matchesOld ? 0 : -1);
    QCOMPARE(restarted.findByContent(source("new.csv", "3\n")), matchesOld ? -1 : 0);
}

void TestAwgFiles::placementNeverReplaces_data()
{
    QTest::addColumn<bool>("noRenameNoReplace");
    QTest::addColumn<bool>("noHardLinks");
    QTest::newRow("rename without replacing") << false << false;
    QTest::newRow("no such rename: a second name") << true << false;
    QTest::newRow("no such rename, no hard links: a reserved name") << true << true;
}

// A file the user saves under the import's final name after the list named it keeps its content;
// the import takes the next free name, on every file system.
void TestAwgFiles::placementNeverReplaces()
{
    QFETCH(bool, noRenameNoReplace);
    QFETCH(bool, noHardLinks);
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    const QByteArray users("user's own\n");
    QStringList named;
    FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
    seam.noRenameNoReplace = noRenameNoReplace;
    seam.noHardLinks = noHardLinks;
    seam.beforePlacing = [&](const QString &target) {
        named << target;
        if (named.size() == 1)
            writeFile(target, users);
    };
    FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
    const auto reset =
            qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setPlacementSeam({}); });
    {
        FunctionGeneratorAwgFilesCollection collection;
        const int index = collection.addCopy(source("wave.csv", "1\n2\n"));
        QCOMPARE(index, 0);
        QCOMPARE(named, (QStringList {folder.filePath("wave.csv"), folder.filePath("wave_1.csv")}));
        QCOMPARE(collection.file(0), folder.filePath("wave_1.csv"));
        QVERIFY(collection.listStored());
    }
    QCOMPARE(contentAt(folder.filePath("wave.csv")), users);
    QCOMPARE(contentAt(folder.filePath("wave_1.csv")), QByteArray("1\n2\n"));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
             (QStringList {"wave.csv", "wave_1.csv"}));
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), 1);
    QCOMPARE(next.file(0), folder.filePath("wave_1.csv"));
}

// A run that ends between the list naming the final name and the copy taking it leaves a listed
// name without its file and a staging leftover: the next start lists no file that is not there,
// and no final name lies in the folder unlisted.
void TestAwgFiles::stopBetweenListAndPlacement()
{
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    bool looked = false;
    FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
    seam.beforePlacing = [&](const QString &target) {
        looked = true;
        QVERIFY(storedList().contains(target));
        QVERIFY(!QFileInfo::exists(target));
        const QStringList staged =
                folder.entryList({".awgimport-*.partial"}, QDir::Files | QDir::Hidden);
        QCOMPARE(staged.size(), 1);
        QVERIFY(FunctionGeneratorAwgFilesCollection::isStagingName(staged.first()));
        FunctionGeneratorAwgFilesCollection next;
        QCOMPARE(next.indexOf(target), -1);
        QCOMPARE(next.count(), 1);
        for (const QString &name : folder.entryList(QDir::Files))
            QVERIFY2(next.indexOf(folder.filePath(name)) >= 0, qPrintable(name));
    };
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.addCopy(source("first.csv", "1\n")), 0);
    FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
    const auto reset =
            qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setPlacementSeam({}); });
    QCOMPARE(collection.addCopy(source("second.csv", "2\n")), 1);
    QVERIFY(looked);
}

void TestAwgFiles::importStaysListed_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("a run without Documents") << "no Documents";
    QTest::newRow("a run without the data folder") << "no data folder";
    QTest::newRow("Documents gone during a run") << "Documents gone";
    QTest::newRow("two copies, the first closing first") << "two copies";
    QTest::newRow("two copies importing one name at once") << "one name at once";
    QTest::newRow("home copied without times, old one gone") << "copied without times";
    QTest::newRow("home copied, old one kept") << "copied, old kept";
    QTest::newRow("list cut inside an entry") << "list cut";
    QTest::newRow("second list line") << "second list line";
    QTest::newRow("list save refused, then possible") << "save refused";
    QTest::newRow("a stopped copy holds the merge lock") << "stopped holder";
    QTest::newRow("merge lock held from outside, then freed") << "held, then freed";
    QTest::newRow("a brief hold during an import") << "brief hold";
    QTest::newRow("a long hold, then a third copy's brief merges") << "long, then brief";
    QTest::newRow("list deleted during a run, then an import") << "deleted, import";
    QTest::newRow("list deleted during a run, then a close") << "deleted, close";
    QTest::newRow("list spoilt during a run, then an import") << "spoilt, import";
    QTest::newRow("list spoilt during a run, then a close") << "spoilt, close";
    QTest::newRow("list save failed once, then another copy's import") << "failed once";
    QTest::newRow("list save failing still at the close") << "failing at close";
    QTest::newRow("data folder an empty mount point at a start") << "empty at start";
    QTest::newRow("data folder emptied during a run") << "emptied in a run";
    QTest::newRow("data folder not searchable") << "not searchable";
    QTest::newRow("two copies importing past the limit") << "past the limit";
    QTest::newRow("stale entry removed after another copy's re-import") << "stale remove";
    QTest::newRow("kept aside, merged by another copy, then removed") << "kept, merged, removed";
    QTest::newRow("own journal deleted while the lock is held, then freed and a close")
            << "own journal deleted";
    QTest::newRow("data folder an empty mount point for two runs, an import in the first")
            << "empty for two runs";
    QTest::newRow("a pick of a missing file while the data folder is away") << "pick while away";
    QTest::newRow("no hard links, a quick restart after a killed import") << "quick restart";
    QTest::newRow("an entry stored without a digest, another copy's file at its name")
            << "no digest";
    QTest::newRow("data folder lists but cannot be searched") << "lists, not searchable";
    QTest::newRow("nothing to write while the lock is held from outside") << "idle, held";
    QTest::newRow("a folder at the merge lock's name") << "lock a folder";
    QTest::newRow("own journal merged while its run waits for the lock, then its removal")
            << "merged before the lock";
    QTest::newRow("a merger killed before it removed the journal, then the owner's removal")
            << "merger killed";
    QTest::newRow("twenty listed, an import whose saves fail up to its close")
            << "twenty, saves failing";
    QTest::newRow("a journal merged by another copy's store, removed, then its run's close")
            << "merged at a store";
    QTest::newRow("no hard links, a start while another copy's import holds its copy")
            << "start during a placement";
    QTest::newRow("no hard links, a quick restart plays the killed import")
            << "quick restart plays";
    QTest::newRow("a copy changed in place, a journal merged without a change, then a removal")
            << "merged without a change";
    QTest::newRow("hundreds of journals merged at once, one of a run still open")
            << "hundreds of journals";
    QTest::newRow("three hundred journals over a thousand entries") << "many over many";
    QTest::newRow("three copies importing and removing side by side") << "three copies";
    QTest::newRow("three copies importing files of shared names") << "three copies, shared";
    QTest::newRow("three copies importing files of shared names, some killed")
            << "three copies, shared, kills";
    QTest::newRow("home renamed, a start, renamed back, a start") << "renamed back";
    QTest::newRow("two copies forked from one, each keeping its import in a journal")
            << "forked journals";
    QTest::newRow("an import under the name of a killed import that a start places meanwhile")
            << "killed import's name";
    QTest::newRow("an import killed between its stored list and its rename, a start a minute on")
            << "killed before the rename";
    QTest::newRow("an import under a name another copy removed, its row removed first")
            << "own import, row removed";
    QTest::newRow("an import under a name another copy removed, its row kept")
            << "own import, row kept";
    QTest::newRow("another copy's import under a name this copy removed, this copy storing later")
            << "other's import";
    QTest::newRow("twenty listed, another copy's eviction, then an import under its name")
            << "evicted, then imported";
    QTest::newRow("one name imported twice after another copy removed it, the new row removed")
            << "twice, new removed";
    QTest::newRow("one name imported twice after another copy removed it, the old row removed")
            << "twice, old removed";
    QTest::newRow("a removal from a journal its run withdraws, two copies")
            << "withdrawn, two copies";
    QTest::newRow("a removal from a journal its run withdraws, a third copy merging")
            << "withdrawn, three copies";
    QTest::newRow("an earlier journal merged while its run waits, another copy's removal")
            << "earlier merged";
    QTest::newRow("a removal killed between its stored list and its deletion, then a start")
            << "removal killed";
    QTest::newRow("a pick while the data folder is an empty mount point, then the drive back")
            << "pick, mounted";
    QTest::newRow("a pick of a copy moved out of the data folder, then moved back")
            << "pick, moved back";
    QTest::newRow("a removal, then a backup of the data folder restored")
            << "removed, backup restored";
    QTest::newRow("twenty listed, a re-import after an eviction, another copy's stale eviction")
            << "stale eviction";
    QTest::newRow("a stale row removed after another copy's import of the same file")
            << "stale row, same file";
    QTest::newRow("a stale row removed after another copy's import of the same file, held")
            << "stale row, same file, held";
    QTest::newRow("three copies importing files of shared names, one content per name")
            << "three copies, shared, one content";
    QTest::newRow("three copies importing files of shared names, one content per name, some killed")
            << "three copies, shared, one content, kills";
    QTest::newRow("a refused import while the settings disk is full") << "refused, full";
    QTest::newRow("a refused import while the settings folder is read-only")
            << "refused, read-only";
    QTest::newRow("a stale row removed while another copy's import of the same file is journaled")
            << "stale row, same file, journaled";
    QTest::newRow("twenty listed, a list in a new order by an older program, then an eviction")
            << "older order, eviction";
    QTest::newRow("twenty listed, a list in a new order by an older program, then a removal")
            << "older order, removal";
    QTest::newRow("two entries of one identity, a start, a pick and an import")
            << "one identity twice";
    QTest::newRow("twenty listed, an import killed after its eviction was journaled")
            << "killed after its journal";
    QTest::newRow("twenty listed, three copies importing at once, then an import")
            << "three at the limit";
}

// Every road on which an import that reported success dropped out of the list: after it the
// next start lists the import, and the folder holds what the list names.
void TestAwgFiles::importStaysListed()
{
    QFETCH(QString, road);
    Home home;
    // A lock another copy holds is tried without being waited for.
    FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
    const auto noPause =
            qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setMergeLockPause({}); });
    const QString documents = home.path("home/Documents");
    QMap<QString, QByteArray> imports; // file name in the data folder: content
    QStringList removed; // file names in the data folder whose removal was reported
    QString folder = FunctionGeneratorAwgFilesCollection::dataPath();
    const QString settings = QFileInfo(listPath()).absolutePath() + "/";
    // The data folder holds nothing but the listed copies at the end.
    bool onlyListedCopies = false;
    // Imports killed before they could say so: listed at the end or not, with their content.
    QMap<QString, QByteArray> unreported;
    // Files no longer listed that stay in the data folder, with their content.
    QMap<QString, QByteArray> kept;
    // The file name of the last import.
    QString imported;
    const auto import = [&](FunctionGeneratorAwgFilesCollection &c, const QString &name,
                            const QByteArray &content) {
        const int index = c.addCopy(source(name, content));
        QVERIFY(index >= 0);
        imported = QFileInfo(c.file(index)).fileName();
        imports.insert(imported, content);
        removed.removeAll(imported);
    };
    const auto rowNames = [](const FunctionGeneratorAwgFilesCollection &c) {
        QSet<QString> names;
        for (int i = 0; i < c.count(); ++i)
            names.insert(QFileInfo(c.file(i)).fileName());
        return names;
    };
    // An import at the limit: what it evicts goes from the list and from the folder.
    const auto importEvicting = [&](FunctionGeneratorAwgFilesCollection &c, const QString &name,
                                    const QByteArray &content) {
        const QSet<QString> before = rowNames(c);
        import(c, name, content);
        for (const QString &gone : before - rowNames(c)) {
            imports.remove(gone);
            removed << gone;
        }
    };
    // Seventeen more beside the first three: twenty listed.
    const auto fillToTheLimit = [&] {
        FunctionGeneratorAwgFilesCollection fill;
        for (int i = 0; i < 17; ++i)
            import(fill, QStringLiteral("w%1.csv").arg(i), QByteArray::number(i + 100) + "\n");
        QVERIFY(fill.store());
    };
    {
        FunctionGeneratorAwgFilesCollection first;
        import(first, "a.csv", "1\n");
        import(first, "b.csv", "2\n");
        import(first, "c.csv", "3\n");
        first.store();
    }
    simbench::clearTraceLines();
    if (road == "no Documents" || road == "no data folder") {
        const QString away = road == "no Documents" ? documents : documents + "/corvanta";
        QVERIFY(QDir().rename(away, away + "-away"));
        {
            FunctionGeneratorAwgFilesCollection unseen;
            QCOMPARE(unseen.count(), 0);
            QVERIFY(unseen.isKeptUnseen(storedList().value(0)));
            QVERIFY(!QFileInfo::exists(away)); // a start makes no folder
            QVERIFY(unseen.store());
        }
        QCOMPARE(storedList().size(), 3);
        QVERIFY(QDir().rename(away + "-away", away));
    } else if (road == "Documents gone") {
        // Unmounted while the program runs: the list is looked over again when a file is picked.
        FunctionGeneratorAwgFilesCollection running;
        QVERIFY(QDir().rename(documents, documents + "-away"));
        running.update();
        QVERIFY(running.store());
        QVERIFY(QDir().rename(documents + "-away", documents));
    } else if (road == "two copies") {
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        import(one, "d.csv", "4\n");
        import(two, "e.csv", "5\n");
        QVERIFY(one.store());
        QVERIFY(two.store());
    } else if (road == "one name at once") {
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        seam.beforePlacing = [&](const QString &) {
            FunctionGeneratorAwgFilesCollection::setPlacementSeam({});
            import(two, "same.csv", "7\n");
        };
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        const auto reset =
                qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setPlacementSeam({}); });
        import(one, "same.csv", "6\n");
        QCOMPARE(imports.size(), 5);
        QVERIFY(two.store());
        QVERIFY(one.store());
    } else if (road.startsWith("copied")) {
        const bool keepOld = road == "copied, old kept";
        QVERIFY(QProcess::execute("cp", {"-r", home.path("home"), home.path("copy")}) == 0);
        const QString copied = home.path("copy/Documents/corvanta/pralune/awg/");
        for (const QString &name : imports.keys())
            ageAt(copied + name, -3600);
        if (!keepOld)
            QVERIFY(QDir(home.path("home")).removeRecursively());
        home.use("copy");
        {
            FunctionGeneratorAwgFilesCollection moved;
            QCOMPARE(moved.count(), 3);
        }
        if (keepOld)
            QCOMPARE(contentOf(home.path("home/Documents")).size(), 3);
    } else if (road == "list cut" || road == "second list line") {
        QByteArray text = contentAt(listPath());
        const int value = text.indexOf("awgDataFiles=");
        const int end = text.indexOf('\n', value);
        if (road == "list cut")
            text = text.left(text.indexOf("b.csv", value) - 3);
        else
            text.insert(end + 1,
                        "awgDataFiles="
                                + QFile::encodeName(FunctionGeneratorAwgFilesCollection::dataPath()
                                                    + "a.csv")
                                + "\n");
        writeFile(listPath(), text);
        for (int run = 0; run < 2; ++run) {
            FunctionGeneratorAwgFilesCollection later;
            QVERIFY(later.indexOf(FunctionGeneratorAwgFilesCollection::dataPath() + "a.csv") >= 0);
            later.store();
        }
        // What the list lost is lost; what it holds stays, and later imports join it.
        imports.remove("b.csv");
        imports.remove("c.csv");
        FunctionGeneratorAwgFilesCollection later;
        import(later, "f.csv", "8\n");
        later.store();
    } else if (road == "stopped holder") {
        // Another copy stopped (Ctrl+Z, a hung mount) while it holds the lock.
        QVERIFY(QDir().mkpath(QFileInfo(listPath()).absolutePath()));
        const QByteArray lock = QFile::encodeName(mergeLockPath());
        const pid_t holder = ::fork();
        if (holder == 0) {
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        QVERIFY(holder > 0);
        const auto end = qScopeGuard([holder] {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        });
        int status = 0;
        QCOMPARE(::waitpid(holder, &status, WUNTRACED), holder);
        QVERIFY(WIFSTOPPED(status));
        {
            FunctionGeneratorAwgFilesCollection running;
            import(running, "g.csv", "9\n");
            QVERIFY(running.listStored());
            QVERIFY(running.store()); // the close
        }
        // Listed while the holder is still stopped, too.
        {
            FunctionGeneratorAwgFilesCollection meanwhile;
            QCOMPARE(meanwhile.count(), 4);
            QVERIFY(meanwhile.store());
        }
        QVERIFY(!storedList().join(';').contains("g.csv")); // nobody merged meanwhile
    } else if (road == "held, then freed" || road == "long, then brief") {
        FunctionGeneratorAwgFilesCollection running;
        int held = holdMergeLock();
        import(running, "g.csv", "9\n");
        QVERIFY(running.listStored());
        QVERIFY(running.store());
        // No merge while another holds the lock.
        QVERIFY(!storedList().join(';').contains("g.csv"));
        ::close(held);
        if (road == "long, then brief") {
            // Each hold ends at the first try of the lock: a merge taking its usual moment.
            FunctionGeneratorAwgFilesCollection::setMergeLockPause([&held](int) {
                if (held >= 0)
                    ::close(held);
                held = -1;
            });
            held = holdMergeLock();
            import(running, "h.csv", "10\n");
            QVERIFY(running.listStored());
            if (held >= 0)
                ::close(held);
            FunctionGeneratorAwgFilesCollection third;
            import(third, "i.csv", "11\n");
            QVERIFY(third.store());
            held = holdMergeLock();
        }
        QVERIFY(running.store()); // the close
        if (held >= 0)
            ::close(held);
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
    } else if (road == "brief hold") {
        FunctionGeneratorAwgFilesCollection running;
        int held = holdMergeLock();
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([&held](int) {
            if (held >= 0)
                ::close(held);
            held = -1;
        });
        import(running, "g.csv", "9\n");
        QCOMPARE(held, -1); // waited for
        // Merged at once, as when nobody held it.
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        QVERIFY(storedList().join(';').contains("g.csv"));
        QVERIFY(journals().isEmpty());
    } else if (road.startsWith("deleted") || road.startsWith("spoilt")) {
        // A user resetting the settings, a clean-up or sync tool.
        FunctionGeneratorAwgFilesCollection running;
        QCOMPARE(running.count(), 3);
        if (road.startsWith("deleted"))
            QVERIFY(QFile::remove(listPath()));
        else
            writeFile(listPath(), "\x01\x02 not a list\n[[[\n");
        if (road.endsWith("import"))
            import(running, "g.csv", "9\n");
        QVERIFY(running.store()); // the close
    } else if (road == "failed once" || road == "failing at close") {
        // A full disk: room for an import's copy, none for the lock beside the list that every
        // write of it takes, so the list's save fails as a whole.
        constexpr rlim_t room = 16;
        FunctionGeneratorAwgFilesCollection running;
        // Another copy of the program, in a process of its own, told when to import.
        const QString other = source("f.csv", "10\n");
        int go[2] = {-1, -1};
        pid_t copy = -1;
        const auto end = qScopeGuard([&] {
            if (go[1] >= 0)
                ::close(go[1]);
            if (copy > 0)
                ::waitpid(copy, nullptr, 0);
        });
        if (road == "failed once") {
            QCOMPARE(::pipe(go), 0);
            copy = ::fork();
            if (copy == 0) {
                ::close(go[1]);
                char byte = 0;
                if (::read(go[0], &byte, 1) != 1)
                    ::_exit(2);
                FunctionGeneratorAwgFilesCollection second;
                ::_exit(second.addCopy(other) >= 0 && second.store() ? 0 : 1);
            }
            ::close(go[0]);
            QVERIFY(copy > 0);
        }
        {
            const FileSizeLimit full(room);
            QVERIFY(full.ok());
            import(running, "g.csv", "9\n");
            QVERIFY(!running.listStored());
            if (road == "failing at close") {
                QVERIFY(!running.store());
                QCOMPARE(running.unstoredFiles(),
                         QStringList {FunctionGeneratorAwgFilesCollection::dataPath() + "g.csv"});
                // Not listed at the next start, as the window says.
                imports.remove("g.csv");
            }
        }
        if (road == "failed once") {
            QCOMPARE(::write(go[1], "x", 1), ssize_t(1));
            int status = 0;
            QCOMPARE(::waitpid(copy, &status, 0), copy);
            copy = -1;
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            imports.insert("f.csv", "10\n");
            QVERIFY(contentAt(listPath()).contains("f.csv"));
            QVERIFY(running.store()); // the close
        }
    } else if (road == "empty at start" || road == "emptied in a run" || road == "not searchable") {
        const QString away = folder.chopped(1) + "-away";
        std::unique_ptr<FunctionGeneratorAwgFilesCollection> running;
        if (road == "emptied in a run")
            running = std::make_unique<FunctionGeneratorAwgFilesCollection>();
        if (road == "not searchable") {
            if (::geteuid() == 0)
                QSKIP("permissions do not bind the superuser");
            QVERIFY(QFile::setPermissions(folder, {}));
        } else {
            // The folder's drive unmounted: its mount point stays, empty.
            QVERIFY(QDir().rename(folder, away));
            QVERIFY(QDir().mkpath(folder));
        }
        if (!running)
            running = std::make_unique<FunctionGeneratorAwgFilesCollection>();
        running->update(); // a file picked
        QVERIFY(running->store());
        running.reset();
        if (road == "not searchable") {
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        } else {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QDir().rename(away, folder));
        }
    } else if (road == "past the limit") {
        {
            FunctionGeneratorAwgFilesCollection fill;
            for (int i = 0; i < 15; ++i)
                import(fill, QStringLiteral("f%1.csv").arg(i), QByteArray::number(i + 100) + "\n");
            QVERIFY(fill.store());
        }
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        QCOMPARE(one.count(), 18);
        for (int i = 0; i < 5; ++i)
            import(one, QStringLiteral("one%1.csv").arg(i), QByteArray::number(i + 200) + "\n");
        QVERIFY(one.store());
        for (int i = 0; i < 5; ++i)
            import(two, QStringLiteral("two%1.csv").arg(i), QByteArray::number(i + 300) + "\n");
        QVERIFY(two.store());
        // What the imports evicted is gone with its file.
        for (const QString &name : imports.keys())
            if (!QFileInfo::exists(folder + name))
                imports.remove(name);
        QVERIFY(imports.size() > FunctionGeneratorAwgFilesCollection::maxFiles);
    } else if (road == "kept, merged, removed") {
        FunctionGeneratorAwgFilesCollection running;
        const int held = holdMergeLock();
        import(running, "g.csv", "9\n");
        ::close(held);
        {
            FunctionGeneratorAwgFilesCollection other; // merges what was kept aside
            QCOMPARE(other.count(), 4);
            QVERIFY(journals().isEmpty());
        }
        running.remove(running.indexOf(FunctionGeneratorAwgFilesCollection::dataPath() + "g.csv"));
        imports.remove("g.csv");
        QVERIFY(running.store());
        QVERIFY(!storedList().join(';').contains("g.csv"));
    } else if (road == "stale remove") {
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        two.remove(two.indexOf(folder + "c.csv"));
        imports.remove("c.csv");
        import(two, "c.csv", "other\n12\n");
        QVERIFY(two.store());
        QVERIFY(imports.contains("c.csv"));
        // The first copy still lists the old c.csv: its user removes it.
        one.remove(one.indexOf(folder + "c.csv"));
        QVERIFY(one.store());
    } else if (road == "own journal deleted") {
        FunctionGeneratorAwgFilesCollection running;
        const int held = holdMergeLock();
        import(running, "g3.csv", "9\n");
        QCOMPARE(journals().size(), 1);
        // A user or a clean-up tool tidying the settings folder.
        QVERIFY(QFile::remove(QFileInfo(listPath()).absolutePath() + "/" + journals().value(0)));
        ::close(held);
        QVERIFY(running.store()); // the close
        QVERIFY(storedList().join(';').contains("g3.csv"));
    } else if (road == "empty for two runs" || road == "pick while away") {
        const QString away = folder.chopped(1) + "-away";
        std::unique_ptr<FunctionGeneratorAwgFilesCollection> running;
        if (road == "pick while away")
            running = std::make_unique<FunctionGeneratorAwgFilesCollection>();
        // The folder's drive unmounted: its mount point stays, and an import lands in it.
        QVERIFY(QDir().rename(folder, away));
        QVERIFY(QDir().mkpath(folder));
        if (!running)
            running = std::make_unique<FunctionGeneratorAwgFilesCollection>();
        import(*running, "f6.csv", "6\n");
        if (road == "pick while away") {
            running->update(folder + "a.csv"); // a.csv picked; its file is not there
            QCOMPARE(running->indexOf(folder + "a.csv"), -1);
            QVERIFY(running->isKeptUnseen(folder + "b.csv"));
            QVERIFY(running->indexOf(folder + "f6.csv") >= 0);
            // The pick that found it missing took it out of the list; its copy stays.
            imports.remove("a.csv");
        }
        QVERIFY(running->store());
        running.reset();
        if (road == "empty for two runs") {
            FunctionGeneratorAwgFilesCollection second;
            QCOMPARE(second.count(), 1);
            QVERIFY(second.isKeptUnseen(folder + "a.csv"));
            QVERIFY(second.store());
        }
        // Mounted again: the import made in the mount point is out of sight, and stays stored.
        QVERIFY(QDir().rename(folder, folder.chopped(1) + "-mountpoint"));
        QVERIFY(QDir().rename(away, folder));
        imports.remove("f6.csv");
        QVERIFY(storedList().contains(folder + "f6.csv"));
    } else if (road == "quick restart") {
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        seam.noRenameNoReplace = true;
        seam.noHardLinks = true;
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        const auto reset =
                qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setPlacementSeam({}); });
        const QByteArray content("t\n1\n2\n");
        QString leftover;
        {
            // Killed between the name's reservation and the rename: the list names f2.csv, an
            // empty file, and the copy waits under its staging name.
            FunctionGeneratorAwgFilesCollection killed;
            import(killed, "f2.csv", content);
            leftover = staging(QDir(folder), "Qk7Rs2", content, false);
            writeFile(folder + "f2.csv", {});
        }
        {
            // Started again within the minute: an import is compared with every listed file.
            FunctionGeneratorAwgFilesCollection quick;
            QCOMPARE(quick.findByContent(source("h.csv", "8\n")), -1);
            import(quick, "h.csv", "8\n");
            QVERIFY(quick.store());
        }
        if (QFileInfo::exists(leftover))
            ageAt(leftover); // and a minute later
    } else if (road == "no digest") {
        // A list written before digests were kept.
        {
            QSettings list(listPath(), QSettings::IniFormat);
            list.remove("awgDataSignatures");
        }
        FunctionGeneratorAwgFilesCollection one;
        {
            // Another copy removes c.csv, its file goes, and a new import takes its name.
            FunctionGeneratorAwgFilesCollection two;
            two.remove(two.indexOf(folder + "c.csv"));
            QFile::remove(folder + "c.csv");
            import(two, "c.csv", "other\n12\n");
            QVERIFY(two.store());
        }
        // The first copy still lists the old c.csv: its user removes it. Nothing proves the entry
        // the other copy stored is the one removed: the other copy's import stays listed, and its
        // file stays.
        one.remove(one.indexOf(folder + "c.csv"));
        QVERIFY(one.store());
        QCOMPARE(contentAt(folder + "c.csv"), QByteArray("other\n12\n"));
    } else if (road == "lists, not searchable") {
        const pid_t child = ::fork();
        if (child == 0) {
            // Names listed, none looked up; as a user whom permissions bind.
            if (!letPermissionsBind()
                || !QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
                ::_exit(2);
            FunctionGeneratorAwgFilesCollection unsearchable;
            unsearchable.update();
            const bool kept = !QDir(folder).entryList(QDir::Files).isEmpty()
                    && unsearchable.count() == 0 && unsearchable.isKeptUnseen(folder + "a.csv")
                    && unsearchable.isKeptUnseen(folder + "c.csv") && unsearchable.store();
            ::_exit(kept ? 0 : 1);
        }
        QVERIFY(child > 0);
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    } else if (road == "idle, held") {
        // Every try of the lock after the first is a wait, counted.
        int waits = 0;
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([&waits](int) { ++waits; });
        const int held = holdMergeLock();
        {
            FunctionGeneratorAwgFilesCollection other;
            import(other, "g.csv", "9\n");
            // A store with changes waits a moment at most, then keeps them aside.
            QVERIFY2(waits > 0 && waits <= 15, qPrintable(QString::number(waits)));
        }
        QCOMPARE(journals().size(), 1);
        {
            // The generator opened and closed, nothing changed.
            FunctionGeneratorAwgFilesCollection idle;
            waits = 0;
            QVERIFY(idle.store());
            QCOMPARE(waits, 0);
            QCOMPARE(journals().size(), 1);
        }
        ::close(held);
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
    } else if (road == "lock a folder") {
        QVERIFY(QFile::remove(mergeLockPath()));
        QVERIFY(QDir().mkpath(mergeLockPath()));
        simbench::clearTraceLines();
        {
            FunctionGeneratorAwgFilesCollection running;
            import(running, "g.csv", "9\n");
            QVERIFY(running.store());
        }
        QCOMPARE(journals().size(), 1);
        {
            // A run that changes nothing writes nothing.
            FunctionGeneratorAwgFilesCollection idle;
            QCOMPARE(idle.count(), 4);
            QVERIFY(idle.store());
        }
        QCOMPARE(journals().size(), 1);
        QString said;
        for (const std::string &line : simbench::traceLines())
            said += QString::fromStdString(line) + "\n";
        QVERIFY2(said.contains("cannot be used as the list's merge lock"), qPrintable(said));
        QVERIFY2(!said.contains("another process"), qPrintable(said));
        QVERIFY(QDir().rmdir(mergeLockPath()));
    } else if (road == "merged before the lock") {
        FunctionGeneratorAwgFilesCollection running;
        int held = holdMergeLock();
        import(running, "g.csv", "9\n");
        QCOMPARE(journals().size(), 1);
        ::close(held);
        {
            // A store that has the lock but cannot write the list: the next one waits for it.
            const FileSizeLimit full(16);
            QVERIFY(full.ok());
            QVERIFY(!running.store());
        }
        QCOMPARE(journals().size(), 1);
        held = holdMergeLock();
        bool merged = false;
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([&](int) {
            if (merged)
                return;
            merged = true;
            ::close(held);
            FunctionGeneratorAwgFilesCollection other; // merges the run's journal at its start
        });
        running.remove(running.indexOf(folder + "g.csv"));
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        QVERIFY(merged);
        imports.remove("g.csv");
        removed << "g.csv";
        QVERIFY(!QFileInfo::exists(folder + "g.csv"));
        QVERIFY(running.store()); // the close
    } else if (road == "merger killed") {
        FunctionGeneratorAwgFilesCollection running;
        const int held = holdMergeLock();
        import(running, "g.csv", "9\n");
        QCOMPARE(journals().size(), 1);
        const QString journal = settings + journals().value(0);
        const QByteArray written = contentAt(journal);
        ::close(held);
        {
            FunctionGeneratorAwgFilesCollection merger; // merges the journal at its start
            QVERIFY(journals().isEmpty());
        }
        // What a merger killed between writing the list and removing the journal leaves.
        writeFile(journal, written);
        running.remove(running.indexOf(folder + "g.csv"));
        imports.remove("g.csv");
        removed << "g.csv";
        QVERIFY(running.store()); // the close
    } else if (road == "twenty, saves failing") {
        {
            FunctionGeneratorAwgFilesCollection fill;
            for (int i = 0; i < 17; ++i)
                import(fill, QStringLiteral("f%1.csv").arg(i), QByteArray::number(i + 100) + "\n");
            QVERIFY(fill.store());
        }
        FunctionGeneratorAwgFilesCollection running;
        QCOMPARE(running.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        {
            // A full disk, or the settings folder remounted read-only.
            const FileSizeLimit full(16);
            QVERIFY(full.ok());
            import(running, "x.csv", "9\n");
            QVERIFY(!running.listStored());
            QCOMPARE(running.unstoredFiles(), QStringList {folder + "x.csv"});
            QCOMPARE(running.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
            QVERIFY(!running.store()); // the close
        }
        // Not listed at the next start, as the window says; the entry it evicted is.
        imports.remove("x.csv");
    } else if (road == "merged at a store") {
        FunctionGeneratorAwgFilesCollection first;
        FunctionGeneratorAwgFilesCollection second;
        const int held = holdMergeLock();
        import(first, "g.csv", "9\n");
        ::close(held);
        import(second, "h.csv", "10\n"); // its store merges the first copy's journal
        QVERIFY(journals().isEmpty());
        {
            FunctionGeneratorAwgFilesCollection third;
            third.remove(third.indexOf(folder + "g.csv"));
            QVERIFY(third.store());
        }
        imports.remove("g.csv");
        removed << "g.csv";
        QVERIFY(second.store());
        QVERIFY(first.store()); // the close
    } else if (road == "start during a placement" || road == "quick restart plays") {
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        seam.noRenameNoReplace = true;
        seam.noHardLinks = true;
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        const auto reset =
                qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setPlacementSeam({}); });
        const QByteArray content("t\n1\n2\n");
        QString copy;
        {
            // The list names f2.csv, an empty file, and the copy waits under its staging name.
            FunctionGeneratorAwgFilesCollection importing;
            import(importing, "f2.csv", content);
            copy = staging(QDir(folder), "Qk7Rs2", content, false);
            writeFile(folder + "f2.csv", {});
        }
        if (road == "start during a placement") {
            // Another copy's import between its reservation and its rename, holding its copy.
            const int holder = lockAsAnImport(copy);
            {
                // An import is compared with every listed file, the empty one too.
                FunctionGeneratorAwgFilesCollection meanwhile;
                QCOMPARE(meanwhile.findByContent(source("h.csv", "8\n")), -1);
                import(meanwhile, "h.csv", "8\n");
                QVERIFY(meanwhile.store());
            }
            ::close(holder); // that import killed
            ageAt(copy); // and a minute later
        } else {
            // Started again within the minute: the channel that played it plays it again.
            FunctionGeneratorAwgFilesCollection quick;
            const int index = quick.indexOf(folder + "f2.csv");
            QVERIFY(index >= 0);
            QCOMPARE(quick.countSignals(index), 1);
            QCOMPARE(quick.data(index, 0), QVector<double>({1, 2}));
        }
    } else if (road == "merged without a change") {
        FunctionGeneratorAwgFilesCollection first;
        FunctionGeneratorAwgFilesCollection second;
        // a.csv edited in the data folder while both run; each hashes it anew at an import.
        writeFile(folder + "a.csv", "1\n5\n");
        QCOMPARE(second.findByContent(source("h.csv", "8\n")), -1);
        QVERIFY(second.store());
        const int held = holdMergeLock();
        QCOMPARE(first.findByContent(source("h.csv", "8\n")), -1);
        QVERIFY(first.store()); // kept aside: the digest the list holds already
        QCOMPARE(journals().size(), 1);
        ::close(held);
        QVERIFY(second.store()); // merges that journal, which changes nothing
        QVERIFY(journals().isEmpty());
        second.remove(second.indexOf(folder + "a.csv"));
        QVERIFY(!QFileInfo::exists(folder + "a.csv"));
        imports.remove("a.csv");
        removed << "a.csv";
        QVERIFY(first.store()); // the close
    } else if (road == "hundreds of journals") {
        const int held = holdMergeLock();
        FunctionGeneratorAwgFilesCollection running;
        import(running, "g.csv", "9\n");
        QCOMPARE(journals().size(), 1);
        // Three hundred runs' journals under one stopped holder, written as the program writes
        // them, later than the open run's.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < 300; ++i) {
            const QJsonObject journal {{"written", double(now + 1 + i)},
                                       {"base", QJsonArray()},
                                       {"ours", QJsonArray()}};
            writeFile(
                    settings
                            + QStringLiteral("FunctionGeneratorAwgFilesCollection.journal-%1.json")
                                      .arg(i, 6, 10, QLatin1Char('0')),
                    QJsonDocument(journal).toJson(QJsonDocument::Compact));
        }
        ::close(held);
        {
            FunctionGeneratorAwgFilesCollection other; // merges them all at its start
            QVERIFY(journals().isEmpty());
            other.remove(other.indexOf(folder + "g.csv"));
            QVERIFY(other.store());
        }
        imports.remove("g.csv");
        removed << "g.csv";
        QVERIFY(running.store()); // the close
    } else if (road == "many over many") {
        // The list as every run read it, with entries kept unseen.
        const QStringList listed = storedList();
        const QStringList signatures = QSettings(listPath(), QSettings::IniFormat)
                                               .value("awgDataSignatures")
                                               .toStringList();
        // A start merging count journals over unseen more entries, left under one stopped holder,
        // each removing one entry: the work it does.
        const auto startOver = [&](int count, int unseen) {
            QStringList paths = listed;
            QStringList digests = signatures;
            for (int i = 0; i < unseen; ++i) {
                paths << folder + QStringLiteral("elsewhere/u%1.csv").arg(i);
                digests << QString();
            }
            QJsonArray entries;
            for (int k = 0; k < paths.size(); ++k)
                entries.append(QJsonArray {paths.at(k), digests.value(k)});
            {
                QSettings list(listPath(), QSettings::IniFormat);
                list.setValue("awgDataFiles", paths);
                list.setValue("awgDataSignatures", digests);
                list.remove("awgMergedJournals");
            }
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            for (int i = 0; i < count; ++i) {
                QJsonArray ours = entries;
                ours.removeAt(3 + i);
                const QJsonObject journal {
                        {"written", double(now + 1 + i)}, {"base", entries}, {"ours", ours}};
                writeFile(settings
                                  + QStringLiteral(
                                            "FunctionGeneratorAwgFilesCollection.journal-%1.json")
                                            .arg(i, 6, 10, QLatin1Char('0')),
                          QJsonDocument(journal).toJson(QJsonDocument::Compact));
            }
            FunctionGeneratorAwgFilesCollection::resetWorkCounts();
            {
                FunctionGeneratorAwgFilesCollection other; // merges them all at its start
            }
            const FunctionGeneratorAwgFilesCollection::WorkCounts work =
                    FunctionGeneratorAwgFilesCollection::workCounts();
            const bool merged = journals().isEmpty() && storedList().size() == paths.size() - count;
            return std::make_pair(merged, work);
        };
        // Ten times the journals over ten times the entries take at most a hundred times the
        // work: folded in one pass, each entry looked up once. A lookup of each entry along the
        // list took a thousand times; the list is parsed once, each journal once.
        const auto few = startOver(30, 100);
        QVERIFY(few.first);
        const auto many = startOver(300, 1000);
        QVERIFY(many.first);
        QCOMPARE(few.second.listParses, qint64(1));
        QCOMPARE(many.second.listParses, qint64(1));
        QCOMPARE(few.second.journalParses, qint64(30));
        QCOMPARE(many.second.journalParses, qint64(300));
        QVERIFY2(few.second.lookups > 0 && many.second.lookups < 110 * few.second.lookups,
                 qPrintable(QStringLiteral("%1 lookups against %2")
                                    .arg(many.second.lookups)
                                    .arg(few.second.lookups)));
        QCOMPARE(storedList().size(), listed.size() + 1000 - 300);
    } else if (road.startsWith("three copies")) {
        // Side by side: the lock now and then busy for longer than a store waits, and now and
        // then another copy's merge while a store waits for it. With shared names, files of a
        // few names imported again and again, as users do; with kills, a copy ending without its
        // close, and another copy's import killed between its stored list and its rename.
        // With one content per name, a user's files imported again and again: a re-import has
        // the name and content of the copy it replaced, and is another import all the same.
        const bool shared = road.contains("shared");
        const bool kills = road.contains("kills");
        const bool oneContent = road.contains("one content");
        onlyListedCopies = shared;
        std::unique_ptr<FunctionGeneratorAwgFilesCollection> copies[3];
        // Which import each listed name is, by the step that made it; the first three are 0.
        QMap<QString, int> importOf;
        for (const QString &name : imports.keys())
            importOf.insert(name, 0);
        // Which import each copy's rows are, by file name: a removal takes the import its row is.
        QMap<QString, int> seen[3];
        const auto start = [&](int k) {
            copies[k] = std::make_unique<FunctionGeneratorAwgFilesCollection>();
            seen[k].clear();
            for (int i = 0; i < copies[k]->count(); ++i) {
                const QString name = QFileInfo(copies[k]->file(i)).fileName();
                seen[k].insert(name, importOf.value(name, -1));
            }
        };
        for (int k = 0; k < 3; ++k)
            start(k);
        QRandomGenerator random(oneContent       ? (kills ? 114 : 112)
                                        : shared ? (kills ? 111 : 110)
                                                 : 106);
        int held = -1;
        int serial = 0;
        int which = 0;
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([&](int) {
            if (held < 0)
                return;
            ::close(held);
            held = -1;
            if (random.bounded(2))
                FunctionGeneratorAwgFilesCollection start; // merges at its start
            else
                copies[(which + 1 + random.bounded(2)) % 3]->store();
        });
        for (int step = 0; step < (shared ? 400 : 120); ++step) {
            which = random.bounded(3);
            FunctionGeneratorAwgFilesCollection &copy = *copies[which];
            if (random.bounded(3) == 0)
                held = holdMergeLock();
            const int action = random.bounded(kills ? 12 : 10);
            ++serial;
            const int picked = shared ? int(random.bounded(25)) : 0;
            const QString name = shared ? QStringLiteral("n%1.csv").arg(picked)
                                        : QStringLiteral("s%1.csv").arg(serial);
            const QByteArray content = QByteArray(oneContent ? "name " : "")
                    + QByteArray::number(oneContent ? picked : serial) + "\n";
            if (action < 5 && copy.count() < FunctionGeneratorAwgFilesCollection::maxFiles - 1) {
                // Compared with every listed file first, as the importer asks; added all the same.
                if (oneContent)
                    copy.findByContent(source(name, content));
                import(copy, name, content);
                importOf.insert(imported, serial);
                seen[which].insert(imported, serial);
            } else if (action < 9 && copy.count() > 0) {
                const int index = random.bounded(copy.count());
                const QString gone = QFileInfo(copy.file(index)).fileName();
                // A row whose import another copy removed already removes nothing more, also
                // when another import of the same file has its name since.
                const bool listed = !shared
                        || (imports.contains(gone)
                            && importOf.value(gone, -2) == seen[which].value(gone, -3));
                copy.remove(index);
                if (listed) {
                    imports.remove(gone);
                    importOf.remove(gone);
                    removed << gone;
                }
            } else if (action == 10) {
                start(which); // killed, and started again
            } else if (action == 11) {
                // Another copy started and killed while it imports, once its list names the import.
                const QString picked = source(name, content);
                int status = -1;
                const QString said = killedAt(
                        false,
                        [&picked] {
                            FunctionGeneratorAwgFilesCollection killed;
                            // Evicting nothing: what it evicts nobody is told.
                            if (killed.count() < FunctionGeneratorAwgFilesCollection::maxFiles - 1)
                                killed.addCopy(picked);
                        },
                        &status);
                if (!said.isEmpty()) {
                    QVERIFY(WIFSIGNALED(status));
                    // Not reported: listed or not at the end, either is right.
                    unreported.insert(said, content);
                    removed.removeAll(said);
                }
            } else {
                copy.store(); // a close, and a start
                start(which);
            }
            if (held >= 0)
                ::close(held);
            held = -1;
        }
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        QVERIFY(!kills || !unreported.isEmpty());
        for (auto &copy : copies) {
            QVERIFY(copy->store());
            copy.reset();
        }
    } else if (road == "renamed back") {
        onlyListedCopies = true;
        QVERIFY(QDir().rename(home.path("home"), home.path("moved")));
        home.use("moved");
        {
            FunctionGeneratorAwgFilesCollection moved; // finds the copies under the new path
            QCOMPARE(moved.count(), 3);
        }
        QVERIFY(QDir().rename(home.path("moved"), home.path("home")));
        home.use("home");
    } else if (road == "forked journals") {
        // Two copies of the program drawing their temporary names from one state (a copy forked
        // from another): the journals kept aside get one name.
        const int held = holdMergeLock();
        const auto importElsewhere = [this](const QString &name, const QByteArray &content) {
            const QString picked = source(name, content);
            const pid_t child = ::fork();
            if (child == 0) {
                FunctionGeneratorAwgFilesCollection copy;
                ::_exit(copy.addCopy(picked) >= 0 && copy.listStored() ? 0 : 1);
            }
            int status = -1;
            return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
                    && WEXITSTATUS(status) == 0;
        };
        QVERIFY(importElsewhere("x.csv", "30\n"));
        QVERIFY(importElsewhere("y.csv", "31\n"));
        imports.insert("x.csv", "30\n");
        imports.insert("y.csv", "31\n");
        QCOMPARE(journals().size(), 2);
        ::close(held);
    } else if (road == "killed import's name") {
        onlyListedCopies = true;
        const QByteArray killedContent("t\n5\n6\n");
        const QString picked = source("k.csv", killedContent);
        FunctionGeneratorAwgFilesCollection one;
        QVERIFY(importKilledBeforePlacing(picked));
        import(one, "m.csv", "34\n"); // its store reads k.csv, whose copy is not placed yet
        QVERIFY(!QFileInfo::exists(folder + "k.csv"));
        int held = holdMergeLock();
        bool placed = false;
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([&](int) {
            if (held < 0)
                return;
            ::close(held);
            held = -1;
            FunctionGeneratorAwgFilesCollection start; // places the killed import's copy
            placed = QFileInfo::exists(folder + "k.csv");
        });
        import(one, "k.csv", "33\n");
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        QVERIFY(placed);
        imports.insert("k.csv", killedContent);
        QVERIFY(one.store());
    } else if (road == "killed before the rename") {
        const QString picked = source("f2.csv", "t\n1\n2\n");
        QVERIFY(importKilledBeforePlacing(picked));
        QVERIFY(storedList().contains(folder + "f2.csv"));
        QVERIFY(!QFileInfo::exists(folder + "f2.csv"));
        const QStringList leftovers = QDir(folder).entryList(
                {QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix) + "*"},
                QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers.size(), 1);
        ageAt(folder + leftovers.front());
        // The list names it with its digest: the start finishes the import.
        imports.insert("f2.csv", "t\n1\n2\n");
    } else if (road.startsWith("own import")) {
        onlyListedCopies = true;
        FunctionGeneratorAwgFilesCollection one;
        {
            FunctionGeneratorAwgFilesCollection two;
            two.remove(two.indexOf(folder + "c.csv"));
            QVERIFY(two.store());
        }
        imports.remove("c.csv");
        removed << "c.csv";
        import(one, "d.csv", "4\n"); // its store finds c.csv removed
        if (road.endsWith("row removed"))
            one.remove(one.indexOf(folder + "c.csv"));
        import(one, "c.csv", "other\n12\n");
        QVERIFY(one.listStored());
        QVERIFY(one.unstoredFiles().isEmpty());
        QVERIFY(one.store()); // the close
    } else if (road == "other's import") {
        onlyListedCopies = true;
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        two.remove(two.indexOf(folder + "c.csv"));
        imports.remove("c.csv");
        one.remove(one.indexOf(folder + "b.csv"));
        imports.remove("b.csv");
        removed << "b.csv";
        import(two, "c.csv", "other\n12\n");
        QVERIFY(storedList().contains(folder + "c.csv"));
        // Two stores of the first copy: the first reads the other copy's c.csv.
        import(one, "d.csv", "4\n");
        import(one, "e.csv", "5\n");
        QVERIFY(one.store());
        QVERIFY(two.store());
    } else if (road == "evicted, then imported") {
        onlyListedCopies = true;
        fillToTheLimit();
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        QCOMPARE(one.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        const QSet<QString> before = rowNames(two);
        importEvicting(two, "b2.csv", "20\n");
        const QSet<QString> evicted = before - rowNames(two);
        QCOMPARE(evicted.size(), 1);
        const QString name = *evicted.cbegin();
        QVERIFY(!QFileInfo::exists(folder + name));
        // A channel of the first copy plays it: its own eviction takes another.
        one.lock(one.indexOf(folder + name));
        importEvicting(one, "a2.csv", "21\n");
        importEvicting(one, name, "22\n");
        QVERIFY(one.listStored());
        QVERIFY(one.store());
        QVERIFY(two.store());
    } else if (road.startsWith("twice")) {
        onlyListedCopies = true;
        FunctionGeneratorAwgFilesCollection one;
        {
            FunctionGeneratorAwgFilesCollection two;
            two.remove(two.indexOf(folder + "c.csv"));
            QVERIFY(two.store());
        }
        imports.remove("c.csv");
        const int old = one.indexOf(folder + "c.csv");
        const int index = one.addCopy(source("c.csv", "other\n12\n"));
        QVERIFY(index >= 0);
        const QString name = QFileInfo(one.file(index)).fileName();
        imports.insert(name, "other\n12\n");
        QCOMPARE(one.count(), 4);
        QCOMPARE(rowNames(one).size(), 4); // one name listed once
        if (road.endsWith("new removed")) {
            one.remove(index);
            imports.remove(name);
            removed << name;
            QVERIFY(!QFileInfo::exists(folder + name));
        } else {
            one.remove(old);
            QCOMPARE(contentAt(folder + name), QByteArray("other\n12\n"));
        }
        QVERIFY(one.store());
    } else if (road.startsWith("withdrawn")) {
        FunctionGeneratorAwgFilesCollection one;
        const int held = holdMergeLock(); // as by a stopped copy
        import(one, "z.csv", "26\n");
        QCOMPARE(journals().size(), 1);
        {
            // Reads the list and the first copy's journal without merging it.
            FunctionGeneratorAwgFilesCollection two;
            const int index = two.indexOf(folder + "z.csv");
            QVERIFY(index >= 0);
            two.remove(index);
            imports.remove("z.csv");
            removed << "z.csv";
            QVERIFY(!QFileInfo::exists(folder + "z.csv"));
            // Its later journal says all the first one did, which goes unmerged.
            import(one, "w.csv", "27\n");
            QCOMPARE(journals().size(), 2);
            ::close(held);
            if (road.endsWith("three copies")) {
                FunctionGeneratorAwgFilesCollection third; // merges both at its start
                QVERIFY(journals().isEmpty());
                QVERIFY(!storedList().contains(folder + "z.csv"));
            } else {
                QVERIFY(one.store()); // merges the other copy's journal, then its own
                QVERIFY(!storedList().contains(folder + "z.csv"));
            }
            QVERIFY(two.store()); // the close
        }
        QVERIFY(one.store());
    } else if (road == "earlier merged") {
        FunctionGeneratorAwgFilesCollection one;
        int held = holdMergeLock();
        import(one, "g.csv", "9\n");
        QCOMPARE(journals().size(), 1);
        ::close(held);
        {
            // The lock free but the list not writable: the next store waits for the lock again.
            const FileSizeLimit full(16);
            QVERIFY(full.ok());
            QVERIFY(!one.store());
        }
        held = holdMergeLock();
        bool merged = false;
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([&](int) {
            if (merged)
                return;
            merged = true;
            ::close(held);
            {
                FunctionGeneratorAwgFilesCollection start; // merges the first journal
            }
            FunctionGeneratorAwgFilesCollection other;
            other.remove(other.indexOf(folder + "g.csv"));
            QVERIFY(other.store());
            // As a program that records no removals left the list.
            QSettings list(listPath(), QSettings::IniFormat);
            list.remove("awgRemovedCopies");
            list.remove("awgRemovedEntries");
            held = holdMergeLock();
        });
        import(one, "h.csv", "10\n"); // its journal names the merged one as earlier
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        QVERIFY(merged);
        QCOMPARE(journals().size(), 1);
        ::close(held);
        imports.remove("g.csv");
        removed << "g.csv";
        {
            FunctionGeneratorAwgFilesCollection start; // merges the later journal
            QVERIFY(!storedList().contains(folder + "g.csv"));
        }
        QVERIFY(one.store()); // the close
    } else if (road == "removal killed") {
        // Beside the copy: a user's file the list never named, and another file at the name of
        // a copy removed before.
        writeFile(folder + "notes.txt", "mine\n");
        {
            FunctionGeneratorAwgFilesCollection earlier;
            earlier.remove(earlier.indexOf(folder + "a.csv"));
        }
        imports.remove("a.csv");
        writeFile(folder + "a.csv", "1\n");
        // A run killed between the list's store and the copy's deletion.
        const pid_t child = ::fork();
        if (child == 0) {
            FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
            seam.beforeDeleting = [](const QString &) { ::raise(SIGKILL); };
            FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
            FunctionGeneratorAwgFilesCollection running;
            running.remove(running.indexOf(folder + "b.csv"));
            ::_exit(2);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        imports.remove("b.csv");
        removed << "b.csv";
        QVERIFY(QFileInfo::exists(folder + "b.csv"));
        QVERIFY(!storedList().contains(folder + "b.csv"));
        {
            FunctionGeneratorAwgFilesCollection start;
            QCOMPARE(start.indexOf(folder + "b.csv"), -1);
        }
        QVERIFY(!QFileInfo::exists(folder + "b.csv"));
        QCOMPARE(contentAt(folder + "notes.txt"), QByteArray("mine\n"));
        QCOMPARE(contentAt(folder + "a.csv"), QByteArray("1\n"));
        QVERIFY(QFile::remove(folder + "notes.txt"));
        QVERIFY(QFile::remove(folder + "a.csv"));
        onlyListedCopies = true;
    } else if (road.startsWith("refused")) {
        onlyListedCopies = true;
        const QMap<QString, QByteArray> before = contentOf(folder);
        // What its importer does with a file the generator refuses.
        const QString refused = source("bad.csv", "hello;world\n");
        const auto importRefused = [&] {
            FunctionGeneratorAwgFilesCollection running;
            // A channel plays c.csv: the list to store differs from the one on disk.
            running.lock(running.indexOf(folder + "c.csv"));
            const int index = running.addCopy(refused);
            if (index < 0 || running.isPlayable(index, 0) || running.listStored())
                return false;
            running.remove(index);
            return true;
        };
        if (road.endsWith("full")) {
            const FileSizeLimit full(16);
            QVERIFY(full.ok());
            QVERIFY(importRefused());
        } else {
            const pid_t child = ::fork();
            if (child == 0) {
                ::_exit(letPermissionsBind()
                                        && QFile::setPermissions(settings,
                                                                 QFile::ReadOwner | QFile::ExeOwner)
                                        && importRefused()
                                ? 0
                                : 1);
            }
            QVERIFY(child > 0);
            int status = -1;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(QFile::setPermissions(settings,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QCOMPARE(contentOf(folder), before);
    } else if (road == "pick, mounted" || road == "pick, moved back") {
        FunctionGeneratorAwgFilesCollection running;
        const QByteArray path = QFile::encodeName(folder);
        bool mounted = false;
        const auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount2(path.constData(), MNT_DETACH);
        });
        if (road == "pick, mounted") {
            // The drive unmounted, as the program sees it: its mount point, empty.
            if (::mount("pralune-test", path.constData(), "tmpfs", 0, "size=1m") != 0)
                QSKIP("no file system can be mounted over the data folder (needs the superuser)");
            mounted = true;
        } else {
            QVERIFY(QFile::rename(folder + "a.csv", home.path("a.csv")));
        }
        running.update(folder + "a.csv"); // a.csv picked; its file is not there
        QCOMPARE(running.indexOf(folder + "a.csv"), -1);
        QVERIFY(running.store());
        if (mounted) {
            QCOMPARE(::umount2(path.constData(), 0), 0);
            mounted = false;
        } else {
            QVERIFY(QFile::rename(home.path("a.csv"), folder + "a.csv"));
        }
        // The entry is gone; the file, back, stays.
        imports.remove("a.csv");
        removed << "a.csv";
        kept.insert("a.csv", "1\n");
    } else if (road == "removed, backup restored") {
        // A snapshot of hard links, as backup tools keep them: restored, each file is the very
        // file it was.
        QCOMPARE(QProcess::execute("cp", {"-al", folder, home.path("backup")}), 0);
        {
            FunctionGeneratorAwgFilesCollection running;
            running.remove(running.indexOf(folder + "b.csv"));
            QVERIFY(running.store());
        }
        QVERIFY(!QFileInfo::exists(folder + "b.csv"));
        imports.remove("b.csv");
        removed << "b.csv";
        QCOMPARE(QProcess::execute("cp", {"-al", home.path("backup") + "/.", folder}), 0);
        kept.insert("b.csv", "2\n");
        // As a program that keeps no identities reads it: a digest per entry, and no copy of a
        // removal for its start to delete.
        const QSettings list(listPath(), QSettings::IniFormat);
        const QStringList signatures = list.value("awgDataSignatures").toStringList();
        QCOMPARE(signatures.size(), storedList().size());
        for (const QString &signature : signatures)
            QCOMPARE(signature.split(';').size(), 3);
        QCOMPARE(list.value("awgRemovedCopies").toStringList(), QStringList());
    } else if (road == "stale eviction") {
        onlyListedCopies = true;
        fillToTheLimit();
        const QMap<QString, QByteArray> contents = imports;
        FunctionGeneratorAwgFilesCollection stale;
        FunctionGeneratorAwgFilesCollection one;
        QCOMPARE(one.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        const QSet<QString> before = rowNames(one);
        importEvicting(one, "x.csv", "30\n");
        const QSet<QString> evicted = before - rowNames(one);
        QCOMPARE(evicted.size(), 1);
        const QString name = *evicted.cbegin();
        // The same file imported again: under its old name, as the user sees it.
        importEvicting(one, name, contents.value(name));
        QCOMPARE(imported, name);
        // The other copy's eviction takes its row of that name, stale: it removes nothing more.
        const QSet<QString> staleRows = rowNames(stale);
        import(stale, "y.csv", "31\n");
        QCOMPARE(staleRows - rowNames(stale), QSet<QString> {name});
        QVERIFY(stale.store());
        QVERIFY(one.store());
    } else if (road.startsWith("stale row, same file")) {
        onlyListedCopies = true;
        FunctionGeneratorAwgFilesCollection stale;
        {
            FunctionGeneratorAwgFilesCollection other;
            other.remove(other.indexOf(folder + "c.csv"));
            QVERIFY(other.store());
        }
        QVERIFY(!QFileInfo::exists(folder + "c.csv"));
        imports.remove("c.csv");
        const bool held = road.endsWith("held");
        // Kept in the other copy's journal: the stale row's removal is no change of its own.
        const bool journaled = road.endsWith("journaled");
        // Its store finds c.csv removed; while the lock is held, a store of the removal of the row
        // keeps it aside, the row not known to be stale.
        if (!held)
            import(stale, "d.csv", "4\n");
        int lock = journaled ? holdMergeLock() : -1;
        {
            // The same file imported again under its name.
            FunctionGeneratorAwgFilesCollection later;
            import(later, "c.csv", "3\n");
            QCOMPARE(imported, QStringLiteral("c.csv"));
            QVERIFY(later.store());
        }
        if (held)
            lock = holdMergeLock();
        // The stale row's user removes it: another import's entry and file stay.
        stale.remove(stale.indexOf(folder + "c.csv"));
        QVERIFY(stale.store());
        QCOMPARE(journals().size(), held || journaled ? 1 : 0);
        if (held) {
            // Each entry a path and a signature, as a program that keeps no identities reads it.
            const QJsonObject journal =
                    QJsonDocument::fromJson(contentAt(settings + journals().value(0))).object();
            for (const char *key : {"base", "ours"}) {
                QVERIFY(!journal.value(key).toArray().isEmpty());
                for (const QJsonValue &entry : journal.value(key).toArray())
                    QCOMPARE(entry.toArray().size(), 2);
            }
        }
        QCOMPARE(contentAt(folder + "c.csv"), QByteArray("3\n"));
        if (lock >= 0)
            ::close(lock);
        QVERIFY(stale.store()); // the close
    } else if (road.startsWith("older order")) {
        onlyListedCopies = true;
        fillToTheLimit();
        FunctionGeneratorAwgFilesCollection newer;
        QCOMPARE(newer.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        {
            // A window of the program before identities: the last file played, and the list
            // written at its close in the new order of use, the identities left as they were.
            QSettings list(listPath(), QSettings::IniFormat);
            QStringList paths = list.value("awgDataFiles").toStringList();
            QStringList signatures = list.value("awgDataSignatures").toStringList();
            QCOMPARE(list.value("awgDataIds").toStringList().size(), paths.size());
            paths.prepend(paths.takeLast());
            signatures.prepend(signatures.takeLast());
            list.setValue("awgDataFiles", paths);
            list.setValue("awgDataSignatures", signatures);
        }
        if (road.endsWith("eviction")) {
            const QSet<QString> before = rowNames(newer);
            importEvicting(newer, "x.csv", "30\n");
            QCOMPARE((before - rowNames(newer)).size(), 1);
        } else {
            const QString gone = QFileInfo(newer.file(5)).fileName();
            newer.remove(5);
            imports.remove(gone);
            removed << gone;
        }
        QVERIFY(newer.store());
        QCOMPARE(storedList().size(), imports.size());
    } else if (road == "one identity twice") {
        {
            // A list copied or edited by hand: b.csv's item names a.csv's identity.
            QSettings list(listPath(), QSettings::IniFormat);
            QStringList ids = list.value("awgDataIds").toStringList();
            const int a = storedList().indexOf(folder + "a.csv");
            const int b = storedList().indexOf(folder + "b.csv");
            QVERIFY(a >= 0 && b >= 0 && ids.size() == storedList().size());
            ids[b] = ids.at(a).chopped(QString(folder + "a.csv").size()) + folder + "b.csv";
            list.setValue("awgDataIds", ids);
        }
        FunctionGeneratorAwgFilesCollection running;
        QCOMPARE(running.count(), 3);
        running.update(folder + "b.csv"); // b.csv picked
        running.lock(running.indexOf(folder + "b.csv"));
        import(running, "d.csv", "4\n");
        QVERIFY(running.store());
        QCOMPARE(storedList().size(), 4);
    } else if (road == "killed after its journal") {
        onlyListedCopies = true;
        fillToTheLimit();
        const int held = holdMergeLock();
        // Another copy imports at the limit while the lock is held elsewhere, and is killed once
        // its journal unlists the evicted copy, before it deletes it.
        const QString picked = source("x.csv", "30\n");
        int status = -1;
        const QString evicted = killedAt(
                true,
                [&picked] {
                    FunctionGeneratorAwgFilesCollection killed;
                    killed.addCopy(picked);
                },
                &status);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(imports.contains(evicted));
        QVERIFY(QFileInfo::exists(folder + evicted));
        QCOMPARE(journals().size(), 1);
        imports.remove(evicted);
        removed << evicted;
        // Never told: listed at the end or not.
        unreported.insert("x.csv", "30\n");
        ::close(held);
    } else if (road == "three at the limit") {
        onlyListedCopies = true;
        fillToTheLimit();
        {
            std::unique_ptr<FunctionGeneratorAwgFilesCollection> copies[3];
            for (auto &copy : copies)
                copy = std::make_unique<FunctionGeneratorAwgFilesCollection>();
            for (int k = 0; k < 3; ++k)
                importEvicting(*copies[k], QStringLiteral("t%1.csv").arg(k),
                               QByteArray::number(k + 200) + "\n");
            for (auto &copy : copies)
                QVERIFY(copy->store());
        }
        // Each evicted the same file: the list grew beyond its limit, as a merge leaves it.
        QVERIFY(storedList().size() > FunctionGeneratorAwgFilesCollection::maxFiles);
        FunctionGeneratorAwgFilesCollection next;
        importEvicting(next, "u.csv", "300\n");
        QCOMPARE(next.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        QVERIFY(next.store());
        QCOMPARE(storedList().size(), FunctionGeneratorAwgFilesCollection::maxFiles);
    } else if (road == "save refused") {
        FunctionGeneratorAwgFilesCollection refused;
        QVERIFY(QFile::rename(listPath(), listPath() + ".kept"));
        QVERIFY(QDir().mkpath(listPath()));
        import(refused, "g.csv", "9\n");
        QVERIFY(!refused.listStored());
        QVERIFY(QDir().rmdir(listPath()));
        QVERIFY(QFile::rename(listPath() + ".kept", listPath()));
        QVERIFY(refused.store()); // the close
        QVERIFY(refused.listStored());
    }

    // A home copied and used since has a data folder of its own.
    folder = FunctionGeneratorAwgFilesCollection::dataPath();
    FunctionGeneratorAwgFilesCollection next;
    QStringList listed;
    for (int i = 0; i < next.count(); ++i) {
        QVERIFY2(next.file(i).startsWith(folder), qPrintable(next.file(i)));
        listed << QFileInfo(next.file(i)).fileName();
    }
    for (auto it = unreported.cbegin(); it != unreported.cend(); ++it) {
        if (listed.contains(it.key()) && !imports.contains(it.key())) {
            QCOMPARE(contentAt(folder + it.key()), it.value());
            imports.insert(it.key(), it.value());
        }
    }
    listed.sort();
    QStringList expected = imports.keys();
    expected.sort();
    QCOMPARE(listed, expected);
    for (auto it = imports.cbegin(); it != imports.cend(); ++it)
        QCOMPARE(contentAt(folder + it.key()), it.value());
    // A file back in the data folder whose entry went stays, and nothing is said of it.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        QCOMPARE(contentAt(folder + it.key()), it.value());
        for (const std::string &line : simbench::traceLines())
            QVERIFY2(!QString::fromStdString(line).contains(folder + it.key()), line.c_str());
    }
    // Whatever was kept aside for a later merge is merged now.
    QCOMPARE(journals(), QStringList());
    // A removal is never undone, not even unseen.
    for (const QString &name : qAsConst(removed))
        QVERIFY2(!storedList().contains(folder + name), qPrintable(name));
    if (onlyListedCopies) {
        // A start a minute on removes the staging leftovers of killed imports.
        const QStringList leftovers = QDir(folder).entryList(
                {QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix) + "*"},
                QDir::Files | QDir::Hidden);
        for (const QString &leftover : leftovers)
            ageAt(folder + leftover);
        if (!leftovers.isEmpty())
            FunctionGeneratorAwgFilesCollection later;
        QStringList held = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        held.sort();
        QCOMPARE(held, expected);
    }
}

// The user's remove deletes the copy and its entry also while another copy of the program still
// lists it: that copy's close does not bring the entry back.
void TestAwgFiles::removeReachesEveryCopy()
{
    FunctionGeneratorAwgFilesCollection one;
    QCOMPARE(one.addCopy(source("a.csv", "1\n")), 0);
    QCOMPARE(one.addCopy(source("b.csv", "2\n")), 1);
    FunctionGeneratorAwgFilesCollection two;
    QCOMPARE(two.count(), 2);
    const QString removed = one.file(0);
    one.remove(0);
    QVERIFY(!QFileInfo::exists(removed));
    QCOMPARE(two.addCopy(source("c.csv", "3\n")), 2);
    two.lock(0);
    QVERIFY(two.store());
    QVERIFY(one.store());
    // Gone from the list itself, not only unlisted for want of its file.
    QVERIFY(!storedList().contains(removed));
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), 2);
    QCOMPARE(next.indexOf(removed), -1);
}

// Two copies each importing up to the limit list more than it together: the merge evicts nothing,
// and the next import brings the list back to the limit.
void TestAwgFiles::mergeEvictsNothing()
{
    FunctionGeneratorAwgFilesCollection one;
    FunctionGeneratorAwgFilesCollection two;
    for (int i = 0; i < 12; ++i) {
        QVERIFY(one.addCopy(
                        source(QStringLiteral("one%1.csv").arg(i), QByteArray::number(i) + "\n"))
                >= 0);
        QVERIFY(two.addCopy(source(QStringLiteral("two%1.csv").arg(i),
                                   QByteArray::number(i + 100) + "\n"))
                >= 0);
    }
    QVERIFY(one.store());
    QVERIFY(two.store());
    QCOMPARE(storedList().size(), 24);
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    QCOMPARE(int(folder.entryList(QDir::Files).size()), 24);
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), 24);
    // The next import brings it back to the limit.
    QVERIFY(next.addCopy(source("new.csv", "new\n1\n")) >= 0);
    QCOMPARE(next.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
    QCOMPARE(int(folder.entryList(QDir::Files).size()),
             FunctionGeneratorAwgFilesCollection::maxFiles);
    QCOMPARE(storedList().size(), FunctionGeneratorAwgFilesCollection::maxFiles);
}

// A link at the import's name, pointing nowhere (an unmounted drive), holds that name: the
// import takes the next one and leaves the link.
void TestAwgFiles::danglingLinkAtTheName()
{
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    QVERIFY(QFile::link(m_sources.filePath("nowhere/wave.csv"), folder.filePath("wave.csv")));
    FunctionGeneratorAwgFilesCollection collection;
    QCOMPARE(collection.addCopy(source("wave.csv", "1\n")), 0);
    QCOMPARE(collection.file(0), folder.filePath("wave_1.csv"));
    QVERIFY(QFileInfo(folder.filePath("wave.csv")).isSymLink());
    QVERIFY(collection.listStored());
}

void TestAwgFiles::stagingNamesAreTheProgramsOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inList");
    QTest::addColumn<bool>("staging"); // removed as a leftover, never listed
    QTest::newRow("the program's own") << ".awgimport-Ab12Cd.partial" << false << true;
    QTest::newRow("the program's own, listed") << ".awgimport-Ab12Cd.partial" << true << true;
    QTest::newRow("a user's, longer") << ".awgimport-my notes.partial" << false << false;
    QTest::newRow("a user's, longer, letters only")
            << ".awgimport-Ab12Cd34.partial" << false << false;
    QTest::newRow("a user's, shorter") << ".awgimport-Ab1.partial" << false << false;
    QTest::newRow("a user's, other signs") << ".awgimport-Ab-2_d.partial" << false << false;
    QTest::newRow("a user's, listed") << ".awgimport-my notes.partial" << true << false;
}

// Only the exact names the program's staging copies take are leftovers; a hidden file of the
// user's that merely looks alike is kept.
void TestAwgFiles::stagingNamesAreTheProgramsOwn()
{
    QFETCH(QString, name);
    QFETCH(bool, inList);
    QFETCH(bool, staging);
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    const QString path = folder.filePath(name);
    writeFile(path, "1\n");
    ageAt(path);
    if (inList) {
        QDir().mkpath(QFileInfo(listPath()).absolutePath());
        QSettings(listPath(), QSettings::IniFormat).setValue("awgDataFiles", QStringList {path});
    }
    QCOMPARE(FunctionGeneratorAwgFilesCollection::isStagingName(name), staging);
    FunctionGeneratorAwgFilesCollection start;
    QCOMPARE(QFileInfo::exists(path), !staging);
    QCOMPARE(start.indexOf(path) >= 0, inList && !staging);
}

void TestAwgFiles::settingsFolderIsLeftAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, fresh, link, folder
    const QString state = "KW7 Function Generator_0123456789abcdef0123456789abcdef.ini";
    QTest::newRow("a user's backup of the list") << "FunctionGeneratorAwgFilesCollection.ini.backup"
                                                 << "file";
    QTest::newRow("a user's copy of a state file") << state + ".before"
                                                   << "file";
    QTest::newRow("a user's copy of the common settings")
            << "DigitalOscilloscopeCommonSettings.ini.saved1"
            << "file";
    QTest::newRow("a save temporary of the list")
            << "FunctionGeneratorAwgFilesCollection.ini.AbCdEf"
            << "file";
    QTest::newRow("another running copy's") << "FunctionGeneratorAwgFilesCollection.ini.AbCdEf"
                                            << "fresh";
    QTest::newRow("a link") << state + ".x1Y2z3"
                            << "link";
    QTest::newRow("a folder") << state + ".x1Y2z3"
                              << "folder";
    QTest::newRow("the list moved aside")
            << "FunctionGeneratorAwgFilesCollection.ini.corrupt-20260101-120000"
            << "file";
    QTest::newRow("a user's backup") << state + ".bak"
                                     << "file";
    QTest::newRow("no settings file's") << "notes.txt.AbCdEf"
                                        << "file";
}

// A name beside a settings file cannot tell a save that was killed from a user's copy: a start
// deletes nothing in the settings folder, old or new.
void TestAwgFiles::settingsFolderIsLeftAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QDir config(QFileInfo(listPath()).absolutePath());
    QVERIFY(config.mkpath("."));
    const QString path = config.filePath(name);
    if (kind == "folder") {
        QVERIFY(config.mkpath(name));
    } else if (kind == "link") {
        const QString target = source("target.ini", "[General]\n");
        ageAt(target);
        QVERIFY(QFile::link(target, path));
    } else {
        writeFile(path, "[General]\nawgDataFiles=\n");
        if (kind != "fresh")
            ageAt(path);
    }
    {
        FunctionGeneratorAwgFilesCollection start;
        QVERIFY(start.addCopy(source("a.csv", "1\n")) >= 0);
        QVERIFY(start.store());
    }
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), 1);
    struct stat info;
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    if (kind == "file" || kind == "fresh")
        QCOMPARE(contentAt(path), QByteArray("[General]\nawgDataFiles=\n"));
}

// A list naming one moved file many times reads that file once, not once per entry: measured in
// bytes read, not in time.
void TestAwgFiles::movedFileIsHashedOncePerRestore()
{
    Home home;
    const int size = 1 << 20;
    QString copy;
    {
        FunctionGeneratorAwgFilesCollection first;
        copy = first.file(first.addCopy(source("big.csv", QByteArray(size - 2, '1') + "\n\n")));
    }
    QCOMPARE(QFileInfo(copy).size(), qint64(size));
    QSettings list(listPath(), QSettings::IniFormat);
    const QString stored = list.value("awgDataFiles").toStringList().value(0);
    const QString digest = list.value("awgDataSignatures").toStringList().value(0);
    QStringList paths;
    QStringList digests;
    for (int i = 0; i < 100; ++i) {
        paths << stored;
        digests << digest;
    }
    // Each entry's own spelling of the same path, as a hand-edited list has them.
    for (int i = 0; i < paths.size(); ++i)
        paths[i] = QFileInfo(paths[i]).path() + QString("/%1../awg/").arg(QString("./").repeated(i))
                + QFileInfo(paths[i]).fileName();
    list.setValue("awgDataFiles", paths);
    list.setValue("awgDataSignatures", digests);
    list.sync();
    QVERIFY(QProcess::execute("cp", {"-r", home.path("home"), home.path("copy")}) == 0);
    QVERIFY(QDir(home.path("home")).removeRecursively());
    home.use("copy");
    const qint64 before = bytesRead();
    FunctionGeneratorAwgFilesCollection start;
    const qint64 read = bytesRead() - before;
    QCOMPARE(start.count(), 1);
    QVERIFY2(read < 2 * size, qPrintable(QString::number(read)));
}

// A home copied with more imports than the limit (two copies' merge): a start hashes no more
// moved copies than the list may hold, drops none of the others, and the next start lists them.
void TestAwgFiles::movedCopiesBeyondTheLimit()
{
    Home home;
    const int size = 64 << 10;
    const int many = FunctionGeneratorAwgFilesCollection::maxFiles + 10;
    {
        FunctionGeneratorAwgFilesCollection one;
        FunctionGeneratorAwgFilesCollection two;
        for (int i = 0; i < many; ++i) {
            FunctionGeneratorAwgFilesCollection &c = i % 2 ? one : two;
            const QByteArray number = QByteArray::number(i);
            QVERIFY(c.addCopy(source(QStringLiteral("m%1.csv").arg(i),
                                     QByteArray(size - number.size() - 2, '1') + "\n" + number
                                             + "\n"))
                    >= 0);
        }
        QVERIFY(one.store());
        QVERIFY(two.store());
    }
    QCOMPARE(storedList().size(), many);
    QVERIFY(QProcess::execute("cp", {"-r", home.path("home"), home.path("copy")}) == 0);
    QVERIFY(QDir(home.path("home")).removeRecursively());
    home.use("copy");
    const qint64 before = bytesRead();
    {
        FunctionGeneratorAwgFilesCollection start;
        const qint64 read = bytesRead() - before;
        QCOMPARE(start.count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        QVERIFY2(read < (FunctionGeneratorAwgFilesCollection::maxFiles + 2) * qint64(size),
                 qPrintable(QString::number(read)));
        QCOMPARE(storedList().size(), many);
    }
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), many);
}

namespace {

// "a1 b2": entries a and b with the stored digests 1 and 2 (another digit, another file); "a" has
// none. "b2:x": made by import x; without one, the identity its path and digest make, as a list
// written before identities were kept gives it.
AwgList awgList(const QString &text)
{
    AwgList list;
    for (const QString &item : text.split(' ', Qt::SkipEmptyParts)) {
        const QString digest = item.section(':', 0, 0).mid(1);
        list.append({item.left(1), digest.isEmpty() ? QString() : "5;0;" + digest.repeated(40),
                     item.section(':', 1)});
    }
    return list;
}

QString awgText(const AwgList &list)
{
    QStringList items;
    for (const AwgListEntry &entry : list)
        items << entry.path + entry.signature.mid(4, 1)
                        + (entry.id.isEmpty() || entry.id.startsWith('=') ? QString()
                                                                          : ":" + entry.id);
    return items.join(' ');
}

} // namespace

void TestAwgFiles::mergeOfOneRun_data()
{
    QTest::addColumn<QString>("base"); // the list as the run last read or wrote it
    QTest::addColumn<QString>("ours"); // the run's picture
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("merged");
    QTest::newRow("an import of this run") << ""
                                           << "a1"
                                           << ""
                                           << "a1";
    QTest::newRow("another copy's import") << "a1"
                                           << "a1"
                                           << "a1 b2"
                                           << "a1 b2";
    QTest::newRow("removed by this run") << "a1 b2"
                                         << "a1"
                                         << "a1 b2"
                                         << "a1";
    QTest::newRow("removed by another copy") << "a1 b2"
                                             << "a1 b2"
                                             << "a1"
                                             << "a1";
    QTest::newRow("removed here, the name another copy's import since") << "a1 b2"
                                                                        << "a1"
                                                                        << "a1 b3"
                                                                        << "a1 b3";
    QTest::newRow("the copy changed in place") << "a1"
                                               << "a4"
                                               << "a1"
                                               << "a4";
    QTest::newRow("this run's use order first") << "a1 b2"
                                                << "b2 a1"
                                                << "c3 a1 b2"
                                                << "b2 a1 c3";
    QTest::newRow("an entry twice in the picture") << ""
                                                   << "a1 a1"
                                                   << ""
                                                   << "a1";
    QTest::newRow("removed, stored without a digest") << "a"
                                                      << ""
                                                      << "a"
                                                      << "";
    // Without a digest, nothing proves the entry on disk is the one this run removed.
    QTest::newRow("removed, stored without a digest, one with a digest on disk") << "a"
                                                                                 << ""
                                                                                 << "a5"
                                                                                 << "a5";
    // The same file imported again under the name: another import, which a stale row's removal
    // leaves alone.
    QTest::newRow("removed here, the same file imported under its name since") << "a1:x b2:y"
                                                                               << "a1:x"
                                                                               << "a1:x b2:z"
                                                                               << "a1:x b2:z";
    QTest::newRow("the copy changed in place, by identity") << "a1:x"
                                                            << "a4:x"
                                                            << "a1:x"
                                                            << "a4:x";
    // A row hashed anew (another copy's file of that name since) is no change of an import the
    // disk no longer holds: it stays removed, and the other import keeps the name.
    QTest::newRow("removed by another copy, its row hashed anew since") << "a1:x b2:y"
                                                                        << "a1:x b4:y"
                                                                        << "a1:x b4:z"
                                                                        << "a1:x b4:z";
    QTest::newRow("removed by another copy, its row hashed anew, the name free") << "a1:x b2:y"
                                                                                 << "a1:x b4:y"
                                                                                 << "a1:x"
                                                                                 << "a1:x";
    // A list gone or spoilt: the store merges over what it last read.
    QTest::newRow("over the list last read") << "a1 b2"
                                             << "a1 b2 c3"
                                             << "a1 b2"
                                             << "a1 b2 c3";
}

// The merge a store writes, from what it knows alone.
void TestAwgFiles::mergeOfOneRun()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, disk);
    QFETCH(QString, merged);
    QCOMPARE(awgText(mergedAwgList(awgList(base), awgList(ours), awgList(disk))), merged);
}

void TestAwgFiles::startDuringAnotherCopysImport_data()
{
    QTest::addColumn<bool>("placed"); // the other copy's import takes its name
    QTest::addColumn<bool>("imports"); // the later run writes for an import, else for its close
    QTest::newRow("placed, then an import") << true << true;
    QTest::newRow("placed, then a close") << true << false;
    QTest::newRow("never placed, then a close") << false << false;
}

// A run that starts while another copy's import is listed but not yet placed does not see the
// file: its later write keeps the entry, listed by the next start once the file is there, and
// kept unseen while it is not: missing is not gone.
void TestAwgFiles::startDuringAnotherCopysImport()
{
    QFETCH(bool, placed);
    QFETCH(bool, imports);
    const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
    FunctionGeneratorAwgFilesCollection one;
    QCOMPARE(one.addCopy(source("a.csv", "1\n")), 0);
    std::unique_ptr<FunctionGeneratorAwgFilesCollection> two;
    const QString awaited = folder.filePath("b.csv");
    if (placed) {
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        seam.beforePlacing = [&](const QString &) {
            two = std::make_unique<FunctionGeneratorAwgFilesCollection>();
        };
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        const auto reset =
                qScopeGuard([] { FunctionGeneratorAwgFilesCollection::setPlacementSeam({}); });
        QCOMPARE(one.addCopy(source("b.csv", "2\n")), 1);
        QCOMPARE(one.file(1), awaited);
    } else {
        QSettings list(listPath(), QSettings::IniFormat);
        list.setValue("awgDataFiles", storedList() << awaited);
        list.sync();
        two = std::make_unique<FunctionGeneratorAwgFilesCollection>();
    }
    QVERIFY(two);
    QCOMPARE(two->count(), 1);
    QCOMPARE(two->indexOf(awaited), -1);
    if (imports)
        QCOMPARE(two->addCopy(source("c.csv", "3\n")), 1);
    QVERIFY(two->store());
    QVERIFY(one.store());
    QVERIFY(storedList().contains(awaited));
    FunctionGeneratorAwgFilesCollection next;
    QCOMPARE(next.count(), imports ? 3 : placed ? 2 : 1);
    QCOMPARE(next.indexOf(awaited) >= 0, placed);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(next.indexOf(folder.filePath(name)) >= 0, qPrintable(name));
}

QTEST_GUILESS_MAIN(TestAwgFiles)
void TestAwgFiles::pendingDeletionStaysInTheDataFolder_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("the home copied, the old one kept, a start in the copy") << "copied" << false;
    QTest::newRow("a folder whose name begins as the data folder's") << "sibling" << false;
    QTest::newRow("a link in the data folder leading out of it") << "link out" << false;
    QTest::newRow("a link leading to the data folder") << "link in" << true;
    QTest::newRow("the home moved, a start in it") << "moved" << false;
    QTest::newRow("the data folder's drive away at a start, then back") << "drive away" << true;
    QTest::newRow("an import kept in a journal, its removal, the drive away at a start, then back")
            << "journaled, drive away" << true;
    QTest::newRow("the drive away at a start, the removal older than the record keeps")
            << "aged, drive away" << false;
}

// A removal killed between its stored list and its deletion leaves its copy pending: a start
// deletes it only in its own data folder, and keeps the record while it cannot tell the copy.
void TestAwgFiles::pendingDeletionStaysInTheDataFolder()
{
    QFETCH(QString, road);
    QFETCH(bool, deleted);
    Home home;
    const QString folder = FunctionGeneratorAwgFilesCollection::dataPath();
    {
        FunctionGeneratorAwgFilesCollection first;
        QVERIFY(first.addCopy(source("a.csv", "1\n")) >= 0);
        QVERIFY(first.addCopy(source("b.csv", "2\n")) >= 0);
    }
    // An import the list never held before its removal: kept in a journal while the merge lock
    // was held elsewhere.
    const bool journaled = road.startsWith("journaled");
    const QString removed = journaled ? "x.csv" : "b.csv";
    const QString picked = source("x.csv", "3\n");
    const pid_t child = ::fork();
    if (child == 0) {
        FunctionGeneratorAwgFilesCollection::setMergeLockPause([](int) {});
        FunctionGeneratorAwgFilesCollection running;
        if (journaled) {
            const int held = holdMergeLock();
            if (running.addCopy(picked) < 0 || journals().size() != 1)
                ::_exit(3);
            ::close(held);
        }
        FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
        seam.beforeDeleting = [](const QString &) { ::raise(SIGKILL); };
        FunctionGeneratorAwgFilesCollection::setPlacementSeam(seam);
        running.remove(running.indexOf(folder + removed));
        ::_exit(2);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const auto pending = [] {
        return QSettings(listPath(), QSettings::IniFormat)
                .value("awgPendingDeletions")
                .toStringList();
    };
    QCOMPARE(pending().size(), 1);
    // The pending copy, and the path its record names.
    QString copy = folder + removed;
    QString named = copy;
    if (road == "copied") {
        QCOMPARE(QProcess::execute("cp", {"-a", home.path("home"), home.path("copy")}), 0);
        home.use("copy");
    } else if (road == "sibling") {
        const QString sibling = folder.chopped(1) + "2/";
        QVERIFY(QDir().mkpath(sibling));
        // Moved as it is: the very file the removal proved.
        QVERIFY(QFile::rename(copy, sibling + "b.csv"));
        copy = named = sibling + "b.csv";
    } else if (road == "link out") {
        const QString outside = home.path("outside/");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QFile::rename(copy, outside + "b.csv"));
        QVERIFY(QFile::link(outside, folder + "out"));
        copy = outside + "b.csv";
        named = folder + "out/b.csv";
    } else if (road == "moved") {
        QVERIFY(QDir().rename(home.path("home"), home.path("moved")));
        home.use("moved");
        copy = FunctionGeneratorAwgFilesCollection::dataPath() + "b.csv";
    } else if (road == "link in") {
        QVERIFY(QFile::link(folder, home.path("awg-link")));
        named = home.path("awg-link/b.csv");
    }
    if (named != folder + removed) {
        const QString item = pending().value(0);
        QSettings(listPath(), QSettings::IniFormat)
                .setValue("awgPendingDeletions",
                          QStringList {item.section(';', 0, 5) + ';' + named});
    }
    // The removal made as long ago as the removal record keeps none.
    const bool aged = road.startsWith("aged");
    if (aged) {
        QSettings list(listPath(), QSettings::IniFormat);
        QStringList removals = list.value("awgRemovedEntries").toStringList();
        QCOMPARE(removals.size(), 1);
        removals[0] =
                QString::number(QDateTime::currentDateTime().addDays(-100).toMSecsSinceEpoch())
                + ';' + removals.at(0).section(';', 1);
        list.setValue("awgRemovedEntries", removals);
    }
    if (road.endsWith("drive away")) {
        // A start in a mount namespace of its own, the data folder's drive away: its mount point
        // is there, empty.
        const pid_t away = ::fork();
        if (away == 0) {
            const QByteArray path = QFile::encodeName(folder);
            if (::unshare(CLONE_NEWNS) != 0
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("pralune-test", path.constData(), "tmpfs", 0, "size=1m") != 0)
                ::_exit(77);
            {
                FunctionGeneratorAwgFilesCollection start;
            }
            ::_exit(pending().size() == (aged ? 0 : 1) ? 0 : 1);
        }
        QCOMPARE(::waitpid(away, &status, 0), away);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            QSKIP("no file system can be mounted over the data folder (needs the superuser)");
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(copy));
    }
    {
        FunctionGeneratorAwgFilesCollection start;
        QCOMPARE(start.count(), journaled ? 2 : 1);
    }
    QCOMPARE(QFileInfo::exists(copy), !deleted);
    if (!deleted)
        QCOMPARE(contentAt(copy), QByteArray("2\n"));
    // Finished, or dropped from the record.
    QCOMPARE(pending(), QStringList());
}

#include "tst_awgfiles.moc"
