#include "resources/resourcestate.h"
#include "resources/storefile.h"

#include "simbench/simcontrol.h"

#include "support/filesizelimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// A string list claiming 2^31 - 1 entries, 35 bytes as Qt's store writes it.
const QByteArray poisonedValue = QByteArrayLiteral("@Variant(\\0\\0\\0\\xb\\x7f\\xff\\xff\\xff)");

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList traceMentioning(const QString &path)
{
    QStringList lines;
    for (const std::string &line : simbench::traceLines()) {
        const QString text = QString::fromStdString(line);
        if (text.contains(path))
            lines << text;
    }
    return lines;
}

// A lock beside a store as a run left it; aged past the moment in which Qt writes the owner
// of a lock it has just created.
void writeLeftLock(const QString &lockPath, const QByteArray &content, qint64 ageSeconds)
{
    writeFile(lockPath, content);
    QFile file(lockPath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
}

// A process number above any the system gives out, so no such process runs.
QByteArray endedOwner()
{
    return "2147483647\npralune\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// A FIFO the test holds open at both ends without blocking: if the code under test opened it
// after all, its open would not wait for a partner, and whatever it wrote could be read here.
struct HeldFifo
{
    explicit HeldFifo(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) == 0)
            fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
    }
    ~HeldFifo()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool nothingWritten() const
    {
        char byte = 0;
        return ::read(fd, &byte, 1) < 0;
    }
    int fd = -1;
};

// Every name in folder, hidden ones and dangling links too.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The permission bits of what lies at path, its link not followed.
mode_t modeAt(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                    : mode_t(07777);
}

// The temporary folder of the process while it lives: the saves' private copies go there, and
// what they leave behind can be seen.
class TemporaryFolderAt
{
public:
    explicit TemporaryFolderAt(const QString &folder, bool make = true)
        : m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
        , m_saved(qgetenv("TMPDIR"))
    {
        if (make)
            QDir().mkpath(folder);
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderAt()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderAt(const TemporaryFolderAt &) = delete;
    TemporaryFolderAt &operator=(const TemporaryFolderAt &) = delete;

private:
    bool m_wasSet;
    QByteArray m_saved;
};

// Fills the file system of filler's folder up to pages free pages with the file filler.
bool leaveFreePages(const QString &filler, int pages)
{
    constexpr int pageSize = 4096;
    const QByteArray folder = QFile::encodeName(QFileInfo(filler).absolutePath());
    const auto freePages = [&folder] {
        struct statvfs info;
        return ::statvfs(folder.constData(), &info) == 0
                ? qint64(info.f_bavail * info.f_frsize / pageSize)
                : -1;
    };
    QFile file(filler);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const QByteArray block(pageSize, 'f');
    qint64 size = 0;
    while (file.write(block) == block.size())
        size += pageSize;
    for (int tries = 0; tries < 64 && freePages() != pages; ++tries) {
        if (freePages() > pages) {
            if (!file.seek(size) || file.write(block) != block.size())
                return false;
            size += pageSize;
        } else {
            size -= pageSize;
            if (size < 0 || !file.resize(size))
                return false;
        }
    }
    return freePages() == pages;
}

// A small file system of its own at folder while it lives, as a nearly full disk is met.
// Mounting needs root; without it ok() is false.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, int pages, bool readOnly = false)
        : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(pages * pageSize) + ",mode=0700";
        const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        m_mounted =
                ::mount("tmpfs", m_folder.constData(), "tmpfs", flags, options.constData()) == 0;
        m_error = errno;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool ok() const { return m_mounted; }
    QString error() const { return QString::fromLocal8Bit(std::strerror(m_error)); }

    // Fills the file system up to pages free pages with the file at path.
    bool leaveFree(const QString &path, int pages) const { return leaveFreePages(path, pages); }
    int freePages() const
    {
        struct statvfs info;
        if (::statvfs(m_folder.constData(), &info) != 0)
            return -1;
        return int(info.f_bavail * info.f_frsize / pageSize);
    }

    static constexpr int pageSize = 4096;

private:
    QByteArray m_folder;
    bool m_mounted = false;
    int m_error = 0;
};

// The user the rows that need an ordinary user run as, where the test runs as root.
constexpr uid_t nobody = 65534;

// Runs work in a child process as an ordinary user (nobody, where the test runs as root, as CI
// does) and gives its exit code; -1 when it did not end by itself.
int asOrdinaryUser(const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(127);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs a program of the system; true when it ran and exited with 0. Its output is given in out.
bool runTool(const QString &program, const QStringList &arguments, QString *out = nullptr)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(30000);
    if (!finished)
        tool.kill();
    const QString output = QString::fromLocal8Bit(tool.readAll()).trimmed();
    if (out)
        *out = output.isEmpty() ? tool.errorString() : output;
    return finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The mount flag for links not followed, where the C library does not name it yet.
#ifdef MS_NOSYMFOLLOW
constexpr unsigned long mountNoSymFollow = MS_NOSYMFOLLOW;
#else
constexpr unsigned long mountNoSymFollow = 256;
#endif

// A file system of its own at folder while it lives, made as the superuser makes one: a tmpfs
// (with options), or exFAT through FUSE over a loop device on an image in spare. Unmounted and
// its loop device detached when it goes, also when a check failed. Without the rights or the
// tools ok() is false and why() says why.
class SettingsMount
{
public:
    SettingsMount(const QString &kind, const QString &folder, const QString &spare)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        if (kind == QLatin1String("exfat")) {
            mountExfat(spare);
            return;
        }
        // Not following links is a flag of the mount, not an option of tmpfs.
        const bool noSymFollow = kind.contains(QLatin1String(",nosymfollow"));
        QByteArray options = "mode=0755," + kind.toLatin1();
        options.replace(",nosymfollow", "");
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                            MS_NOSUID | MS_NODEV | (noSymFollow ? mountNoSymFollow : 0),
                            options.constData())
                == 0;
        if (!m_mounted)
            m_why = QStringLiteral("a tmpfs with %1 cannot be mounted here (%2); mounting one "
                                   "needs the superuser")
                            .arg(QString::fromLatin1(options),
                                 QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SettingsMount()
    {
        if (m_mounted && ::umount2(QFile::encodeName(m_folder).constData(), 0) != 0)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        if (!m_loop.isEmpty())
            runTool(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
    }
    SettingsMount(const SettingsMount &) = delete;
    SettingsMount &operator=(const SettingsMount &) = delete;

    bool ok() const { return m_mounted; }
    QString why() const { return m_why; }

private:
    void mountExfat(const QString &spare)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("a loop device and a FUSE mount need the superuser");
            return;
        }
        const QString image = spare + QStringLiteral("/exfat.img");
        QFile file(image);
        QString out;
        if (!file.open(QIODevice::WriteOnly) || !file.resize(16 << 20)) {
            m_why = QStringLiteral("no image file can be made in %1").arg(spare);
            return;
        }
        file.close();
        if (!runTool(QStringLiteral("mkfs.exfat"), {image}, &out)) {
            m_why = QStringLiteral("mkfs.exfat (exfatprogs) cannot make one: %1").arg(out);
            return;
        }
        if (!runTool(QStringLiteral("losetup"),
                     {QStringLiteral("--find"), QStringLiteral("--show"), image}, &out)
            || !out.startsWith(QLatin1String("/dev/"))) {
            m_why = QStringLiteral("no loop device can be set up: %1").arg(out);
            return;
        }
        m_loop = out;
        m_mounted = runTool(QStringLiteral("mount.exfat-fuse"), {m_loop, m_folder}, &out);
        if (!m_mounted)
            m_why = QStringLiteral("mount.exfat-fuse (exfat-fuse) cannot mount it: %1").arg(out);
    }

    QString m_folder;
    QString m_loop;
    QString m_why;
    bool m_mounted = false;
};

// Fills the file system at folder with empty files up to inodes free inodes.
bool leaveFreeInodes(const QString &folder, int inodes)
{
    const auto freeInodes = [&folder] {
        struct statvfs info;
        return ::statvfs(QFile::encodeName(folder).constData(), &info) == 0 ? qint64(info.f_favail)
                                                                            : -1;
    };
    for (int serial = 0; freeInodes() > inodes; ++serial) {
        QFile filler(folder + QStringLiteral("/inode-%1").arg(serial));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
    }
    return freeInodes() == inodes;
}

// What a save of the writer's own is named, as a killed run of machine host and process pid
// left it beside name.
QString ownName(const QString &name, const QString &host, qint64 pid)
{
    return QStringLiteral(".%1.pralune-%2-%3-0123456789abcdef").arg(name, host).arg(pid);
}

// Ages what lies at path (its link not followed) by seconds.
bool age(const QString &path, qint64 seconds)
{
    const timespec aged = {::time(nullptr) - time_t(seconds), 0};
    const timespec times[2] = {aged, aged};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW)
            == 0;
}

// Free pages and free inodes in which a save of a small state file must succeed: the new file,
// its lock, and the one file of the writer's own Qt writes it as, with Qt's lock beside that.
constexpr int pagesForSmallSave = 3;
constexpr int inodesForSmallSave = 4;

// Free pages of a settings disk in which a save of almostFullDisk's long value must succeed.
constexpr int roomForTheSave = 8;

} // namespace

// The state files and the helper that guards every store file: nothing stored can stop the
// program, and nothing is ever written through a path that is not a regular file.
class TestStoreFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        simbench::clearTraceLines();
    }

    void unreadableStateIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("value in [General]")
                << QByteArray("[General]\nname=" + poisonedValue + "\ncount=3\n");
        QTest::newRow("value in a section nobody reads")
                << QByteArray("[General]\nname=x\n[unknown]\nlist=" + poisonedValue + "\n");
    }
    void unreadableStateIsMovedAside()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("HX2_1.ini"));
        writeFile(path, content);
        QCOMPARE(loadStateFromFile(path).size(), 0);
        QVERIFY(!QFile::exists(path));
        const QStringList aside = QDir(m_dir.path()).entryList({"HX2_1.ini.corrupt-*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QFile(m_dir.filePath(aside.first())).size(), qint64(content.size()));
        QCOMPARE(traceMentioning(path).size(), 1);
        QVERIFY(traceMentioning(path).first().contains(aside.first()));
        QVERIFY(QDir(m_dir.path()).remove(aside.first()));
    }

    // A state saved over such a file (it appeared since the reading) must be written, too.
    void saveOverUnreadableState()
    {
        const QString path = m_dir.filePath(QStringLiteral("KW7_1.ini"));
        writeFile(path, "[unknown]\nlist=" + poisonedValue + "\n");
        ResourceState state;
        state[QStringLiteral("frequency")] = 1000.0;
        QVERIFY(saveStateToFile(state, path));
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("frequency")).toDouble(), 1000.0);
        QCOMPARE(QDir(m_dir.path()).entryList({"KW7_1.ini.corrupt-*"}).size(), 1);
    }

    void notRegularIsNeverOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("symbolic link to a folder") << "link";
    }
    void notRegularIsNeverOpened()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + QStringLiteral(".ini"));
        std::unique_ptr<HeldFifo> fifo;
        if (kind == QLatin1String("fifo")) {
            fifo = std::make_unique<HeldFifo>(path);
            QVERIFY(fifo->fd >= 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(m_dir.path()).mkdir(kind + QStringLiteral(".ini")));
        } else {
            QVERIFY(QFile::link(m_dir.path(), path));
        }
        QCOMPARE(prepareStoreFile(path), StoreFileStatus::Refused);
        QCOMPARE(loadStateFromFile(path).size(), 0);
        ResourceState state;
        state[QStringLiteral("a")] = 1;
        QVERIFY(!saveStateToFile(state, path));
        QCOMPARE(traceMentioning(path).size(), 3);
        if (fifo) {
            QVERIFY(fifo->nothingWritten());
            QVERIFY(!QFileInfo(path).isFile());
        }
    }

    // What stands at a store's name and is not the user's to replace: a file the user cannot
    // open is not an empty store, and one the user may not write is not replaced because the
    // folder allows a rename over it. A link whose target ends in a slash can only be a folder,
    // and a device is no file. Each save is refused and said, the thing kept as it was; a load
    // of a file that cannot be opened, or of a device, says so too.
    void keptWhenNotTheUsers_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::addColumn<bool>("refusedAtLoad");
        QTest::newRow("another owner's 600") << "other 600" << true;
        QTest::newRow("own, mode 000") << "own 000" << true;
        QTest::newRow("own, mode 200 (written, never read)") << "own 200" << true;
        QTest::newRow("own, mode 444") << "own 444" << false;
        QTest::newRow("another owner's 644") << "other 644" << false;
        QTest::newRow("link ending in a slash") << "slash" << false;
        QTest::newRow("device") << "device" << true;
    }
    void keptWhenNotTheUsers()
    {
        QFETCH(QString, standing);
        QFETCH(bool, refusedAtLoad);
        const bool root = ::geteuid() == 0;
        if (standing.startsWith(QLatin1String("other")) && !root)
            QSKIP("a file of another owner can be made only by root");
        QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        const QString folder =
                m_dir.filePath(QStringLiteral("kept-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        const QString path = folder + QStringLiteral("/KT220 Power Supply_1.ini");
        const QByteArray name = QFile::encodeName(path);
        const QByteArray content = "[General]\nvoltage=6\narrangement=kept\n";
        if (standing == QLatin1String("slash")) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/else")));
            QCOMPARE(::chmod(QFile::encodeName(folder + QStringLiteral("/else")).constData(), 0777),
                     0);
            QVERIFY(QFile::link(QStringLiteral("else/nodir/"), path));
        } else if (standing == QLatin1String("device")) {
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device can be made here; making one needs root");
        } else {
            writeFile(path, content);
            const bool own = standing.startsWith(QLatin1String("own"));
            if (own && root)
                QCOMPARE(::chown(name.constData(), nobody, nobody), 0);
            QCOMPARE(::chmod(name.constData(), mode_t(standing.rightRef(3).toInt(nullptr, 8))), 0);
        }
        struct stat before;
        QCOMPARE(::lstat(name.constData(), &before), 0);
        const QStringList names = namesIn(folder);

        enum Result { Saved = 1, SaveSaid = 2, LoadRefused = 4, LoadSaid = 8 };
        const int result = asOrdinaryUser([&path] {
            StoreValues values;
            int bits = readStoreFile(path, values) == StoreFileStatus::Refused ? LoadRefused : 0;
            bits |= traceMentioning(path).isEmpty() ? 0 : LoadSaid;
            simbench::clearTraceLines();
            ResourceState state;
            state[QStringLiteral("voltage")] = 7;
            bits |= saveStateToFile(state, path) ? Saved : 0;
            bits |= traceMentioning(path).isEmpty() ? 0 : SaveSaid;
            return bits;
        });
        QVERIFY(result >= 0 && result != 127);
        QVERIFY2(!(result & Saved), "said stored");
        QVERIFY2(result & SaveSaid, "refused without a word");
        QCOMPARE(bool(result & LoadRefused), refusedAtLoad);
        QCOMPARE(bool(result & LoadSaid), refusedAtLoad);

        struct stat after;
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (S_ISREG(after.st_mode))
            QCOMPARE(readAll(path), content);
        QCOMPARE(namesIn(folder), names);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/else/nodir")));
    }

    void regularFilesAreUsable()
    {
        const QString path = m_dir.filePath(QStringLiteral("plain.ini"));
        QCOMPARE(prepareStoreFile(path), StoreFileStatus::Usable); // missing
        ResourceState state;
        state[QStringLiteral("a")] = 2;
        QVERIFY(saveStateToFile(state, path));
        QCOMPARE(prepareStoreFile(path), StoreFileStatus::Usable);
        const QString link = m_dir.filePath(QStringLiteral("to-plain.ini"));
        QVERIFY(QFile::link(path, link));
        QCOMPARE(loadStateFromFile(link).value(QStringLiteral("a")).toInt(), 2);
        // Saved through the link, which stays one.
        state[QStringLiteral("a")] = 3;
        QVERIFY(saveStateToFile(state, link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("a")).toInt(), 3);
        QVERIFY(simbench::traceLines().empty());
    }

    // A full disk, a read-only folder or a file where the folder should be: the original
    // stays, and the failure is reported naming the file.
    void failedSaveIsReported()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("states"));
        writeFile(blocker, "not a folder");
        const QString path = blocker + QStringLiteral("/RV31_1.ini");
        ResourceState state;
        state[QStringLiteral("range")] = 10.0;
        QVERIFY(!saveStateToFile(state, path));
        QCOMPARE(traceMentioning(path).size(), 1);
        QVERIFY(traceMentioning(path).first().contains(QLatin1String("could not be saved")));
    }

    // A save that failed (a full disk) leaves nothing that a later load or save of the same
    // process takes for the file or writes over it: they meet what another process stored
    // since.
    void failedSaveLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("a load") << "load";
        QTest::newRow("a save of other keys") << "save";
    }
    void failedSaveLeavesNothingBehind()
    {
        QFETCH(QString, after);
        const QString name = QStringLiteral("KW7_%1.ini").arg(after);
        const QString path = m_dir.filePath(name);
        ResourceState state;
        state[QStringLiteral("range")] = 1;
        QVERIFY(saveStateToFile(state, path));
        state[QStringLiteral("range")] = 2;
        state[QStringLiteral("note")] = QString(200, QLatin1Char('n'));
        {
            const FileSizeLimit full(QFileInfo(path).size());
            QVERIFY(full.ok());
            QVERIFY(!saveStateToFile(state, path));
        }
        QCOMPARE(traceMentioning(path).size(), 1);
        QVERIFY(traceMentioning(path).first().contains(QLatin1String("could not be saved")));
        const QByteArray others = "[General]\nrange=3\nother=7\n";
        writeFile(path, others);
        if (after == QLatin1String("load")) {
            const ResourceState loaded = loadStateFromFile(path);
            QCOMPARE(loaded.value(QStringLiteral("range")).toInt(), 3);
            QCOMPARE(loaded.value(QStringLiteral("other")).toInt(), 7);
            QVERIFY(!loaded.contains(QStringLiteral("note")));
            QCOMPARE(readAll(path), others);
        } else {
            ResourceState more;
            more[QStringLiteral("zoom")] = 4;
            QVERIFY(saveStateToFile(more, path));
            const QByteArray stored = readAll(path);
            QVERIFY2(stored.contains("range=3") && stored.contains("other=7")
                             && stored.contains("zoom=4") && !stored.contains("note"),
                     stored.constData());
        }
        QCOMPARE(QDir(m_dir.path()).entryList({name + '*'}), QStringList {name});
    }

    // A disk that fills up in the middle of a save: Qt took the write cut short for a whole one
    // and the shortened file replaced the whole old one.
    void cutWriteKeepsOldFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("HX2_3.ini"));
        ResourceState state;
        state[QStringLiteral("range")] = 1;
        QVERIFY(saveStateToFile(state, path));
        const QByteArray before = readAll(path);
        state[QStringLiteral("note")] = QString(4000, QLatin1Char('n'));
        {
            // Room for the lock beside the store, not for the whole note.
            const FileSizeLimit full(1024);
            QVERIFY(full.ok());
            QVERIFY(!saveStateToFile(state, path));
        }
        QCOMPARE(readAll(path), before);
        QCOMPARE(traceMentioning(path).size(), 1);
        QCOMPARE(QDir(m_dir.path()).entryList({"HX2_3.ini*"}), QStringList {"HX2_3.ini"});
    }

    // A run killed while Qt wrote a store left its lock; the next save waited 30 s for it.
    void abandonedLockIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("owner has ended") << endedOwner();
        QTest::newRow("no owner named") << QByteArray("not a lock\n");
    }
    void abandonedLockIsRemoved()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("RV31_1.ini"));
        const QString lockPath = path + QStringLiteral(".lock");
        writeLeftLock(lockPath, content, 10);
        QCOMPARE(prepareStoreFile(path), StoreFileStatus::Usable);
        QVERIFY(!QFile::exists(lockPath));
        QCOMPARE(traceMentioning(lockPath).size(), 1);
        ResourceState state;
        state[QStringLiteral("range")] = 10.0;
        QVERIFY(saveStateToFile(state, path));
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("range")).toDouble(), 10.0);
        QVERIFY(!QFile::exists(lockPath));
        QVERIFY(QFile::remove(path));
    }

    // A lock some process may still hold is kept. One of another machine goes by its age as
    // any other, since its owner cannot be asked: only a young one may still be held.
    void heldLockIsKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("held by this process") << "live";
        QTest::newRow("owner on another machine, just made") << "remote";
        QTest::newRow("empty, just created") << "fresh";
    }
    void heldLockIsKept()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(QStringLiteral("HX2_1.ini"));
        const QString lockPath = path + QStringLiteral(".lock");
        QLockFile held(lockPath);
        if (kind == QLatin1String("live"))
            QVERIFY(held.tryLock(0));
        else if (kind == QLatin1String("remote"))
            writeFile(lockPath, "1\npralune\nanother-machine.invalid\n");
        else
            writeFile(lockPath, QByteArray());
        const QByteArray before = readAll(lockPath);
        QCOMPARE(prepareStoreFile(path), StoreFileStatus::Usable);
        QVERIFY(QFile::exists(lockPath));
        QCOMPARE(readAll(lockPath), before);
        QVERIFY(traceMentioning(lockPath).isEmpty());
        if (held.isLocked())
            held.unlock();
        else
            QVERIFY(QFile::remove(lockPath));
    }

    // Saves that share one wait (a close) wait for locks held by others no longer than one
    // save alone would, and a store found blocked is not waited for again in the run, yet is
    // saved as soon as its lock is free.
    void sharedWaitEndsOnce()
    {
        const QStringList names = {"HX2_7.ini", "KW7_7.ini", "RV31_7.ini"};
        std::vector<std::unique_ptr<QLockFile>> held;
        for (const QString &name : names) {
            held.push_back(std::make_unique<QLockFile>(m_dir.filePath(name + ".lock")));
            QVERIFY(held.back()->tryLock(0));
        }
        ResourceState state;
        state[QStringLiteral("range")] = 10.0;
        const auto save = [&](int i) { return saveStateToFile(state, m_dir.filePath(names[i])); };
        const auto lineOf = [&](int i) {
            const QStringList lines = traceMentioning(m_dir.filePath(names[i]) + ".lock");
            return lines.size() == 1 ? lines.first() : QString::number(lines.size());
        };
        {
            const SharedStoreWait closing;
            for (int i = 0; i < names.size(); ++i)
                QVERIFY(!save(i));
        }
        for (int i : {1, 2})
            QVERIFY2(lineOf(i).contains(QLatin1String("the wait these saves share is spent")),
                     qPrintable(lineOf(i)));
        QVERIFY2(lineOf(0).contains(QLatin1String("is held by another process; waited for 3 s")),
                 qPrintable(lineOf(0)));

        simbench::clearTraceLines();
        QVERIFY(!save(0));
        QVERIFY2(lineOf(0).contains(QLatin1String("not waited for again")), qPrintable(lineOf(0)));
        held[0]->unlock();
        QVERIFY(save(0));
        QCOMPARE(loadStateFromFile(m_dir.filePath(names[0])).value("range").toDouble(), 10.0);
    }

    // A state file at its name may be a link, also to a file not there yet or into a folder
    // that is away (a user keeping the settings elsewhere): a save writes through it and the
    // link stays, or, with no folder to write in, the save fails and says so.
    void savedThroughTheName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::newRow("plain file") << "plain" << true;
        QTest::newRow("link to an existing file") << "existing" << true;
        QTest::newRow("link to a missing file") << "missing" << true;
        QTest::newRow("chain of links to a missing file") << "chain" << true;
        QTest::newRow("link into a missing folder") << "away" << false;
        QTest::newRow("in a folder that is a link") << "linked folder" << true;
        QTest::newRow("link up from a folder that is a link") << "up from linked folder" << true;
        QTest::newRow("link to a missing folder's dot") << "dot" << false;
        QTest::newRow("link up from a missing folder") << "dot-dot" << false;
    }
    void savedThroughTheName()
    {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        const QString folder = m_dir.filePath(QStringLiteral("name-") + kind);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/elsewhere")));
        QString path = folder + QStringLiteral("/KT220 Power Supply_1.ini");
        QString target = folder + QStringLiteral("/elsewhere/kt220.ini");
        QByteArray linked;
        if (kind == QLatin1String("plain")) {
            target = path;
            writeFile(path, "[General]\nkept=1\n");
        } else if (kind == QLatin1String("existing")) {
            writeFile(target, "[General]\nkept=1\n");
            linked = QFile::encodeName(target);
        } else if (kind == QLatin1String("missing")) {
            linked = QFile::encodeName(target);
        } else if (kind == QLatin1String("chain")) {
            // The last link is relative to its own folder.
            const QString hop = folder + QStringLiteral("/elsewhere/hop.ini");
            QCOMPARE(::symlink("kt220.ini", QFile::encodeName(hop).constData()), 0);
            linked = QFile::encodeName(hop);
        } else if (kind == QLatin1String("linked folder")) {
            // The settings folder kept elsewhere by a link of its own: the name is no link.
            QCOMPARE(::symlink("elsewhere", QFile::encodeName(folder + "/settings").constData()),
                     0);
            writeFile(folder + QStringLiteral("/elsewhere/kt220.ini"), "[General]\nkept=1\n");
            path = folder + QStringLiteral("/settings/kt220.ini");
        } else if (kind == QLatin1String("up from linked folder")) {
            // The kernel takes ".." from where the folder's link leads, not from the link.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/elsewhere/deeper")));
            QCOMPARE(::symlink("elsewhere/deeper",
                               QFile::encodeName(folder + "/settings").constData()),
                     0);
            writeFile(target, "[General]\nkept=1\n");
            path = folder + QStringLiteral("/settings/kt.ini");
            QCOMPARE(::symlink("../kt220.ini", QFile::encodeName(path).constData()), 0);
        } else if (kind == QLatin1String("dot") || kind == QLatin1String("dot-dot")) {
            // No folder x: the kernel finds nothing there, the text leads to a file.
            linked = kind == QLatin1String("dot") ? "elsewhere/x/." : "elsewhere/x/../kt220.ini";
        } else {
            target = folder + QStringLiteral("/unmounted/kt220.ini");
            linked = QFile::encodeName(target);
        }
        if (!linked.isEmpty())
            QCOMPARE(::symlink(linked.constData(), QFile::encodeName(path).constData()), 0);

        ResourceState state;
        state[QStringLiteral("voltage")] = 4.4;
        QCOMPARE(saveStateToFile(state, path), saved);
        if (!linked.isEmpty()) {
            QVERIFY(QFileInfo(path).isSymLink());
            QByteArray kept(PATH_MAX, Qt::Uninitialized);
            kept.truncate(int(::readlink(QFile::encodeName(path).constData(), kept.data(),
                                         size_t(kept.size()))));
            QCOMPARE(kept, linked);
        }
        if (!saved) {
            // Nothing stray: no file in the folder the link only looks like it leads to.
            QCOMPARE(namesIn(folder + QStringLiteral("/elsewhere")), QStringList());
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/unmounted")));
            QCOMPARE(traceMentioning(path).size(), 1);
            QVERIFY(traceMentioning(path).first().contains(QLatin1String("could not be saved")));
            return;
        }
        QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
        const QByteArray stored = readAll(target);
        QVERIFY2(stored.contains("voltage=4.4"), stored.constData());
        if (kind != QLatin1String("missing") && kind != QLatin1String("chain"))
            QVERIFY2(stored.contains("kept=1"), stored.constData());
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("voltage")).toDouble(), 4.4);
        // Nothing of the save's own stays beside the file.
        QCOMPARE(namesIn(QFileInfo(target).absolutePath()).filter(QStringLiteral("pralune")),
                 QStringList());
        QVERIFY(simbench::traceLines().empty());
    }

    // A state file keeps its mode; a new one has the mode a new file gets.
    void modeIsKept_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("600") << 0600;
        QTest::newRow("640") << 0640;
        QTest::newRow("660") << 0660;
        QTest::newRow("new file") << -1;
    }
    void modeIsKept()
    {
        QFETCH(int, mode);
        const QString path = m_dir.filePath(QStringLiteral("mode-%1.ini").arg(mode));
        if (mode >= 0) {
            writeFile(path, "[General]\nkept=1\n");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        }
        ResourceState state;
        state[QStringLiteral("range")] = 2;
        QVERIFY(saveStateToFile(state, path));
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(int(modeAt(path)), mode >= 0 ? mode : int(0666 & ~mask));
    }

    // A NaN inside a stored list or map reads back as a NaN, which equals nothing.
    void nanInsideListOrMap_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QVariant>("value");
        QTest::newRow("list") << QVariant(QVariantList {nan, 1.5});
        QTest::newRow("list of one") << QVariant(QVariantList {nan});
        QTest::newRow("map") << QVariant(QVariantMap {{"a", nan}, {"b", QVariantList {nan}}});
    }
    void nanInsideListOrMap()
    {
        QFETCH(QVariant, value);
        const QString path = m_dir.filePath(QStringLiteral("nan.ini"));
        ResourceState state;
        state[QStringLiteral("values")] = value;
        state[QStringLiteral("other")] = 3;
        QVERIFY(saveStateToFile(state, path));
        QVERIFY(simbench::traceLines().empty());
        const QVariant loaded = loadStateFromFile(path).value(QStringLiteral("values"));
        const QVariant first = value.userType() == QMetaType::QVariantMap
                ? loaded.toMap().value(QStringLiteral("a"))
                : loaded.toList().value(0);
        QVERIFY(std::isnan(first.toDouble()));
        QVERIFY(QFile::remove(path));
    }

    // A small settings disk filled to a few free pages, crossed with where the temporary folder
    // is: a long value saved there is either all on disk, and the key after it, or refused with
    // the old file kept; with room for the new file it is saved, whatever the temporary folder
    // is (full, missing, read-only, unnamed), since a save needs nothing but the file's own
    // folder. Nothing is left beside the file or in the temporary folder.
    void almostFullDisk_data()
    {
        QTest::addColumn<QString>("temporary");
        QTest::addColumn<int>("freePages");
        const char *const places[] = {"same disk", "another full disk", "another roomy disk",
                                      "missing",   "read-only",         "unnamed"};
        for (const char *place : places) {
            for (int pages = 0; pages <= 8; ++pages)
                QTest::addRow("%s, %d free pages", place, pages)
                        << QString::fromLatin1(place) << pages;
        }
    }
    void almostFullDisk()
    {
        QFETCH(QString, temporary);
        QFETCH(int, freePages);
        const QString root = m_dir.filePath(QStringLiteral("disk-%1").arg(QTest::currentDataTag()));
        const SmallFileSystem disk(root, 64);
        if (!disk.ok())
            QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (%1); "
                                            "mounting one needs root")
                                     .arg(disk.error())));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/settings")));
        const QString elsewhere =
                m_dir.filePath(QStringLiteral("tmp-%1").arg(QTest::currentDataTag()));
        std::unique_ptr<SmallFileSystem> other;
        QString folder = root + QStringLiteral("/tmp");
        if (temporary.startsWith(QLatin1String("another"))
            || temporary == QLatin1String("read-only")) {
            other = std::make_unique<SmallFileSystem>(elsewhere, 16,
                                                      temporary == QLatin1String("read-only"));
            QVERIFY(other->ok());
            folder = elsewhere;
            if (temporary == QLatin1String("another full disk"))
                QVERIFY(other->leaveFree(elsewhere + QStringLiteral("/filler"), 0));
        } else if (temporary == QLatin1String("missing")) {
            folder = m_dir.filePath(QStringLiteral("not-mounted"));
        }
        const TemporaryFolderAt temporaryFolder(folder, temporary != QLatin1String("missing"));
        if (temporary == QLatin1String("unnamed"))
            qputenv("TMPDIR", QByteArray());
        const QStringList inTemporary = namesIn(folder);

        const QString path = root + QStringLiteral("/settings/KT220 Power Supply_1.ini");
        ResourceState state;
        state[QStringLiteral("alpha")] = QString(3000, QLatin1Char('a'));
        QVERIFY(saveStateToFile(state, path));
        const QByteArray before = readAll(path);
        QVERIFY(disk.leaveFree(root + QStringLiteral("/filler"), freePages));

        state[QStringLiteral("alpha")] = QString(12000, QLatin1Char('b'));
        state[QStringLiteral("zeta")] = QStringLiteral("end");
        const bool saved = saveStateToFile(state, path);
        const QByteArray after = readAll(path);
        if (saved) {
            QVERIFY2(after.contains(QByteArray(12000, 'b')) && after.contains("\nzeta=end\n"),
                     qPrintable(QStringLiteral("said stored, holds %1 bytes").arg(after.size())));
        } else {
            QCOMPARE(after, before);
            QVERIFY(!traceMentioning(path).isEmpty());
            // Room for the work copy and the new file beside the old one is room enough.
            QVERIFY2(freePages < roomForTheSave,
                     qPrintable(traceMentioning(path).join(QLatin1Char('\n'))));
        }
        QCOMPARE(namesIn(root + QStringLiteral("/settings")),
                 QStringList {QStringLiteral("KT220 Power Supply_1.ini")});
        QCOMPARE(namesIn(folder), inTemporary);
    }

    // The disk fills up between the making of the new content and the writing of the new file
    // (another program writing meanwhile): a new file cut short, or whose sync fails, is never
    // put in the old one's place.
    void newFileMeetsAFullDisk_data()
    {
        QTest::addColumn<int>("freePages");
        for (int pages = 0; pages <= 4; ++pages)
            QTest::addRow("%d free pages", pages) << pages;
    }
    void newFileMeetsAFullDisk()
    {
        QFETCH(int, freePages);
        const QString root = m_dir.filePath(QStringLiteral("filling-%1").arg(freePages));
        const SmallFileSystem disk(root, 64);
        if (!disk.ok())
            QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (%1); "
                                            "mounting one needs root")
                                     .arg(disk.error())));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/settings")));
        const QString path = root + QStringLiteral("/settings/KW7_1.ini");
        ResourceState state;
        state[QStringLiteral("alpha")] = QString(3000, QLatin1Char('a'));
        QVERIFY(saveStateToFile(state, path));
        const QByteArray before = readAll(path);

        bool filled = false;
        setBeforeNewFile(
                [&] { filled = disk.leaveFree(root + QStringLiteral("/filler"), freePages); });
        state[QStringLiteral("alpha")] = QString(12000, QLatin1Char('b'));
        state[QStringLiteral("zeta")] = QStringLiteral("end");
        const bool saved = saveStateToFile(state, path);
        setBeforeNewFile({});
        QVERIFY(filled);
        const QByteArray after = readAll(path);
        if (saved) {
            QVERIFY2(after.contains(QByteArray(12000, 'b')) && after.contains("\nzeta=end\n"),
                     qPrintable(QStringLiteral("said stored, holds %1 bytes").arg(after.size())));
        } else {
            QCOMPARE(after, before);
            QVERIFY(!traceMentioning(path).isEmpty());
        }
        QCOMPARE(namesIn(root + QStringLiteral("/settings")),
                 QStringList {QStringLiteral("KW7_1.ini")});
    }

    // Saves killed at random moments, and a save after them: what lies beside the file is what
    // was there before, nothing is readable wider than the file, and nothing stays in the
    // temporary folder. A copy the writer made and left is removed; a user's file that looks
    // like one of Qt's is not.
    void killedSavesLeaveNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 600") << 0600;
        QTest::newRow("mode 640") << 0640;
    }
    void killedSavesLeaveNothing()
    {
        QFETCH(int, mode);
        const QString folder = m_dir.filePath(QStringLiteral("killed-%1").arg(mode, 0, 8));
        QVERIFY(QDir().mkpath(folder));
        const TemporaryFolderAt temporary(folder + QStringLiteral("-tmp"));
        const QString name = QStringLiteral("KT220 Power Supply_1.ini");
        const QString path = folder + QLatin1Char('/') + name;
        writeFile(path, "[General]\nkept=1\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const QStringList users = {name + QStringLiteral(".backup"),
                                   name + QStringLiteral(".before"),
                                   name + QStringLiteral(".a1B2c3")};
        for (const QString &user : users) {
            writeFile(folder + QLatin1Char('/') + user, "mine");
            QCOMPARE(::chmod(QFile::encodeName(folder + QLatin1Char('/') + user).constData(),
                             mode_t(mode)),
                     0);
        }
        writeFile(path + QStringLiteral(".pralune-saving-0123456789abcdef"), "left by a save");

        for (int kill = 0; kill < 30; ++kill) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ResourceState state;
                state[QStringLiteral("note")] = QString(20000, QLatin1Char('n'));
                for (int serial = 0;; ++serial) {
                    state[QStringLiteral("serial")] = serial;
                    saveStateToFile(state, path);
                    loadStateFromFile(path);
                }
            }
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            QCOMPARE(::kill(child, SIGKILL), 0);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
        }
        ResourceState state;
        state[QStringLiteral("last")] = 1;
        QVERIFY(saveStateToFile(state, path));
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("last")).toInt(), 1);
        QStringList expected = users;
        expected << name;
        expected.sort();
        QCOMPARE(namesIn(folder).join(QLatin1String(" | ")), expected.join(QLatin1String(" | ")));
        for (const QString &entry : namesIn(folder))
            QVERIFY2((modeAt(folder + QLatin1Char('/') + entry) & ~mode_t(mode)) == 0,
                     qPrintable(entry));
        QCOMPARE(int(modeAt(path)), mode);
        QCOMPARE(namesIn(folder + QStringLiteral("-tmp")), QStringList());
    }

    // Copies of the program saving side by side, each its own file, over one temporary folder:
    // none takes another's fresh work folder for a killed run's leftover.
    void sideBySideSavesAllStore()
    {
        const QString folder = m_dir.filePath(QStringLiteral("side-by-side"));
        QVERIFY(QDir().mkpath(folder));
        const TemporaryFolderAt temporary(folder + QStringLiteral("-tmp"));
        constexpr int copies = 4;
        constexpr int saves = 300;
        std::vector<pid_t> children;
        for (int copy = 0; copy < copies; ++copy) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                const QString path = folder + QStringLiteral("/copy%1.ini").arg(copy);
                int failed = 0;
                for (int serial = 0; serial < saves; ++serial) {
                    ResourceState state;
                    state[QStringLiteral("serial")] = serial;
                    failed += saveStateToFile(state, path) ? 0 : 1;
                }
                ::_exit(std::min(failed, 255));
            }
            children.push_back(child);
        }
        int failed = 0;
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            failed += WEXITSTATUS(status);
        }
        QCOMPARE(failed, 0);
        QCOMPARE(namesIn(folder + QStringLiteral("-tmp")), QStringList());
    }

    // The settings folder on file systems of several kinds: a save over a file holding a key
    // written by hand, a load and a save of a second copy of the program keep every key, read
    // it back and leave nothing beside the file. On a nearly full disk a save holds the new
    // values or fails with the old file whole, and saves where the new file, its lock and one
    // private copy fit.
    void settingsFileSystem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<int>("level");
        QTest::newRow("tmpfs") << "size=4m" << QString() << 0;
        QTest::newRow("tmpfs nosymfollow") << "size=4m,nosymfollow" << QString() << 0;
        QTest::newRow("exFAT through FUSE") << "exfat" << QString() << 0;
        for (int level = 0; level <= 8; ++level) {
            QTest::addRow("tmpfs, %d free pages", level) << "size=256k"
                                                         << "pages" << level;
            QTest::addRow("tmpfs, %d free inodes", level) << "size=4m,nr_inodes=64"
                                                          << "inodes" << level;
        }
    }
    void settingsFileSystem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fill);
        QFETCH(int, level);
        const QString root = m_dir.filePath(QStringLiteral("fs-%1").arg(QTest::currentDataTag()));
        const SettingsMount mount(kind, root, m_dir.path());
        if (!mount.ok())
            QSKIP(qPrintable(mount.why()));
        const QString folder = root + QStringLiteral("/corvanta");
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("KT220 Power Supply_1.ini");
        const QString path = folder + QLatin1Char('/') + name;
        const QByteArray hand = "[General]\nhand=kept\nvoltage=2.5\n";
        writeFile(path, hand);
        if (fill == QLatin1String("pages"))
            QVERIFY(leaveFreePages(root + QStringLiteral("/filler"), level));
        else if (fill == QLatin1String("inodes"))
            QVERIFY(leaveFreeInodes(root, level));
        const auto said = [&] { return traceMentioning(path).join(QLatin1Char('\n')); };
        const int room = fill == QLatin1String("pages") ? pagesForSmallSave : inodesForSmallSave;

        const bool first = writeStoreFile(path, {{QStringLiteral("voltage"), 3.75}});
        const QByteArray afterFirst = readAll(path);
        if (first) {
            QVERIFY2(afterFirst.contains("hand=kept") && afterFirst.contains("voltage=3.75"),
                     afterFirst.constData());
        } else {
            QCOMPARE(afterFirst, hand);
            QVERIFY(!said().isEmpty());
            QVERIFY2(!fill.isEmpty() && level < room, qPrintable(said()));
        }

        StoreValues values;
        QCOMPARE(readStoreFile(path, values), StoreFileStatus::Usable);
        QCOMPARE(values[QStringLiteral("hand")].toString(), QStringLiteral("kept"));
        QCOMPARE(values[QStringLiteral("voltage")].toDouble(), first ? 3.75 : 2.5);

        // A second copy of the program, with nothing of the first's in its memory.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0)
            ::_exit(writeStoreFile(path, {{QStringLiteral("current"), 0.25}}) ? 0 : 1);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        const QByteArray afterSecond = readAll(path);
        if (WEXITSTATUS(status) == 0) {
            QVERIFY2(afterSecond.contains("hand=kept") && afterSecond.contains("current=0.25")
                             && afterSecond.contains(first ? "voltage=3.75" : "voltage=2.5"),
                     afterSecond.constData());
        } else {
            QCOMPARE(afterSecond, afterFirst);
            QVERIFY2(!fill.isEmpty() && level < room, afterSecond.constData());
        }
        QCOMPARE(namesIn(folder), QStringList {name});

        if (!kind.contains(QLatin1String("nosymfollow")))
            return;
        // A link on a mount that follows none: neither read as an empty store nor written
        // through, and said.
        const QString link = folder + QStringLiteral("/linked.ini");
        QCOMPARE(
                ::symlink(QFile::encodeName(name).constData(), QFile::encodeName(link).constData()),
                0);
        simbench::clearTraceLines();
        QCOMPARE(readStoreFile(link, values), StoreFileStatus::Refused);
        QVERIFY(values.empty());
        QVERIFY(!writeStoreFile(link, {{QStringLiteral("voltage"), 1.0}}));
        QCOMPARE(readAll(path), afterSecond);
        QCOMPARE(traceMentioning(link).size(), 2);
    }

    // What runs left beside a state file of the writer's own: a save removes it only when it is
    // provably dead (made on this machine by a process that has ended, or older than a day),
    // only a regular file named exactly as the writer names one, or a work folder of the
    // earlier version holding nothing but its own; anything else is kept.
    void leftoversOfOtherRuns_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("kept");
        QTest::newRow("another machine's young work") << "remote" << true;
        QTest::newRow("another machine's young work of the earlier version")
                << "old remote" << true;
        QTest::newRow("a live local run's work") << "live" << true;
        QTest::newRow("a dead local run's work") << "dead" << false;
        QTest::newRow("Qt's lock beside a dead local run's work") << "dead lock" << false;
        QTest::newRow("another machine's day-old work") << "remote day-old" << false;
        QTest::newRow("a folder named as dead work") << "dead folder" << true;
        QTest::newRow("a name not exactly the writer's") << "inexact" << true;
        QTest::newRow("a user's day-old folder with the prefix") << "notes" << true;
        QTest::newRow("the earlier version's day-old work") << "old day-old" << false;
        QTest::newRow("the earlier version's day-old work holding a user's file")
                << "old mine" << true;
    }
    void leftoversOfOtherRuns()
    {
        QFETCH(QString, what);
        QFETCH(bool, kept);
        const QString folder = m_dir.filePath(QStringLiteral("left-%1").arg(what));
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("RV31_1.ini");
        const QString path = folder + QLatin1Char('/') + name;
        writeFile(path, "[General]\nhand=kept\n");
        const QString host = QString::fromLatin1(
                QUrl::toPercentEncoding(QSysInfo::machineHostName(), QByteArrayLiteral("-._")));
        constexpr qint64 ended = 2147483646;
        QString left;
        QString inside;
        if (what == QLatin1String("remote") || what == QLatin1String("remote day-old")) {
            left = ownName(name, QStringLiteral("another-machine.invalid"), ended);
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else if (what == QLatin1String("live")) {
            left = ownName(name, host, ::getpid());
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else if (what == QLatin1String("dead")) {
            left = ownName(name, host, ended);
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else if (what == QLatin1String("dead lock")) {
            left = ownName(name, host, ended) + QStringLiteral(".lock");
            writeFile(folder + QLatin1Char('/') + left, endedOwner());
        } else if (what == QLatin1String("dead folder")) {
            left = ownName(name, host, ended);
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + left));
        } else if (what == QLatin1String("inexact")) {
            left = QStringLiteral(".%1.pralune-%2-%3-0123").arg(name, host).arg(ended);
            writeFile(folder + QLatin1Char('/') + left, "mine");
        } else if (what == QLatin1String("notes")) {
            left = QStringLiteral(".pralune-work-notes");
            inside = QStringLiteral("written.ini");
        } else {
            left = QStringLiteral(".pralune-work-4242-0-a1B2c3");
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + left));
            const QString work = folder + QLatin1Char('/') + left;
            QCOMPARE(::symlink(QFile::encodeName(path).constData(),
                               QFile::encodeName(work + QStringLiteral("/read.ini")).constData()),
                     0);
            writeFile(work + QStringLiteral("/written.ini"), "[General]\nhand=kept\n");
            if (what == QLatin1String("old mine"))
                inside = QStringLiteral("mine.txt");
        }
        if (!inside.isEmpty()) {
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + left));
            writeFile(folder + QLatin1Char('/') + left + QLatin1Char('/') + inside, "mine");
        }
        if (what.endsWith(QLatin1String("day-old")) || what == QLatin1String("old mine")
            || what == QLatin1String("notes"))
            QVERIFY(age(folder + QLatin1Char('/') + left, 2 * 24 * 60 * 60));

        QVERIFY(writeStoreFile(path, {{QStringLiteral("range"), 10}}));
        const QByteArray stored = readAll(path);
        QVERIFY2(stored.contains("hand=kept") && stored.contains("range=10"), stored.constData());
        QCOMPARE(namesIn(folder).contains(left), kept);
        if (!inside.isEmpty())
            QVERIFY(namesIn(folder + QLatin1Char('/') + left).contains(inside));
    }

    // A file of the writer's own taken away between the steps of a save or a load (a sweep of
    // another machine, a user tidying up): the save fails and says so with the old file whole,
    // the load says so and gives nothing. Never an empty store, never "stored".
    void ownWorkTakenAway_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("step");
        QTest::newRow("a load's private copy") << false << 1;
        QTest::newRow("a save's private copy of the old file") << true << 1;
        QTest::newRow("a save's new content") << true << 2;
        QTest::newRow("a save's new file before it is put in place") << true << 3;
    }
    void ownWorkTakenAway()
    {
        QFETCH(bool, save);
        QFETCH(int, step);
        const QString folder = m_dir.filePath(QStringLiteral("taken-%1-%2").arg(save).arg(step));
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("HX2_1.ini");
        const QString path = folder + QLatin1Char('/') + name;
        const QByteArray before = "[General]\nhand=kept\nvoltage=2.5\n";
        writeFile(path, before);
        int calls = 0;
        setOwnFileMade([&](const QString &own) {
            if (++calls == step)
                QFile::remove(own);
        });
        StoreValues values;
        bool stored = false;
        StoreFileStatus status = StoreFileStatus::Usable;
        if (save)
            stored = writeStoreFile(path, {{QStringLiteral("voltage"), 3.75}});
        else
            status = readStoreFile(path, values);
        setOwnFileMade({});
        QVERIFY(calls >= step);
        QVERIFY(!stored);
        if (!save) {
            QCOMPARE(status, StoreFileStatus::Refused);
            QVERIFY(values.empty());
        }
        QCOMPARE(readAll(path), before);
        QCOMPARE(traceMentioning(path).size(), 1);
        QCOMPARE(namesIn(folder), QStringList {name});
    }

    void corruptNameIsFree()
    {
        const QString path = m_dir.filePath(QStringLiteral("s.ini"));
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        const QString first = corruptStoreFileName(path, when);
        QCOMPARE(first, path + QStringLiteral(".corrupt-20260304-050607"));
        writeFile(first, "x");
        QCOMPARE(corruptStoreFileName(path, when), first + QStringLiteral("-1"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_storefile.moc"
