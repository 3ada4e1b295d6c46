#include "resources/resourcestate.h"
#include "resources/storefile.h"

#include "simbench/simcontrol.h"

#include "support/filesizelimit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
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
#include <linux/loop.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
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
        if (m_loopFd >= 0)
            ::close(m_loopFd);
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
        const QString loop = autoclearLoop(image);
        if (loop.isEmpty())
            return;
        m_mounted = runTool(QStringLiteral("mount.exfat-fuse"), {loop, m_folder}, &out);
        if (!m_mounted)
            m_why = QStringLiteral("mount.exfat-fuse (exfat-fuse) cannot mount it: %1").arg(out);
    }

    // A loop device over image that the kernel detaches by itself once nothing holds it open
    // (autoclear from its first moment): held here until the mount goes, and by the FUSE daemon
    // while it runs, so a killed test leaves none.
    QString autoclearLoop(const QString &image)
    {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int backing = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
        QString device;
        for (int tries = 0; tries < 8 && control >= 0 && backing >= 0 && m_loopFd < 0; ++tries) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0)
                break;
            device = QStringLiteral("/dev/loop%1").arg(number);
            const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                break;
            loop_config config = {};
            config.fd = unsigned(backing);
            config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
            if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0)
                m_loopFd = fd;
            else
                ::close(fd);
        }
        if (m_loopFd < 0)
            m_why = QStringLiteral("no loop device can be set up (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (backing >= 0)
            ::close(backing);
        if (control >= 0)
            ::close(control);
        return m_loopFd >= 0 ? device : QString();
    }

    QString m_folder;
    int m_loopFd = -1;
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

// Set in the environment of the run the test makes of itself in namespaces of its own.
constexpr char ownNamespacesVariable[] = "PRALUNE_TEST_OWN_NAMESPACES";

// Run as the superuser, the test runs itself anew in a mount namespace and a process-id
// namespace of its own: the mounts its rows make and the FUSE daemons they start go with them
// when the test ends, also when it is killed; their loop devices clear themselves. A keeper
// between this process and the run stays in the mount namespace until every process of the run
// has ended: a FUSE daemon over a block device that is the last process of its mount namespace
// waits without end, as it ends, for its own answer to the unmount. When this process ends, the
// keeper kills the run, the first process of its namespace, which takes every other one with
// it. A run a row starts of its own does the same.
void runInOwnNamespaces(char **argv)
{
    if (qEnvironmentVariableIsSet(ownNamespacesVariable)) {
        qunsetenv(ownNamespacesVariable);
        return;
    }
    if (::geteuid() != 0)
        return;
    const pid_t probe = ::fork(); // a container may refuse namespaces
    if (probe == 0)
        ::_exit(::unshare(CLONE_NEWNS | CLONE_NEWPID) == 0 ? 0 : 1);
    int status = 0;
    int alive[2];
    if (probe < 0 || ::waitpid(probe, &status, 0) != probe || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0 || ::pipe2(alive, O_CLOEXEC) != 0)
        return;
    const pid_t keeper = ::fork();
    if (keeper == 0) {
        ::close(alive[1]);
        if (::unshare(CLONE_NEWNS | CLONE_NEWPID) != 0
            || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(126);
        const pid_t run = ::fork();
        if (run == 0) {
            ::setenv(ownNamespacesVariable, "1", 1);
            ::execv("/proc/self/exe", argv);
            ::_exit(127);
        }
        const int ended = run > 0 ? int(::syscall(SYS_pidfd_open, run, 0)) : -1;
        if (ended < 0)
            ::_exit(125);
        pollfd waits[2] = {{ended, POLLIN, 0}, {alive[0], POLLIN, 0}};
        while (::poll(waits, 2, -1) < 0 || (waits[0].revents == 0 && waits[1].revents == 0)) { }
        if (waits[0].revents == 0)
            ::kill(run, SIGKILL);
        ::waitpid(run, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ::close(alive[0]);
    if (keeper < 0 || ::waitpid(keeper, &status, 0) != keeper)
        ::_exit(125);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// The pipe a run started to be killed says on that it has paused.
constexpr char killPipeVariable[] = "PRALUNE_TEST_KILL_PIPE";

// A run started to be killed pauses at a random step once its mount is up: right away, or when
// a save or load of the row makes its first, second or third file of its own. It then says so
// on the pipe it was given and waits for its end.
void pauseForAKill()
{
    bool given = false;
    const int fd = qEnvironmentVariableIntValue(killPipeVariable, &given);
    if (!given)
        return;
    const auto pause = [fd] {
        if (::write(fd, "k", 1) == 1)
            for (;;)
                ::pause();
        ::_exit(124);
    };
    const int step = QRandomGenerator::global()->bounded(4);
    if (step == 0)
        pause();
    setOwnFileMade([pause, step, calls = 0](const QString &) mutable {
        if (++calls == step)
            pause();
    });
}

// What a run whose temporary folder is folder has mounted or started and still holds: a
// process naming the folder, a mount under it seen by any process, a loop device over a file
// in it. Empty when nothing of the run is left.
QStringList heldUnder(const QString &folder)
{
    QStringList held;
    const QByteArray mark = QFile::encodeName(folder) + '/';
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!pid.at(0).isDigit())
            continue;
        QByteArray command = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
        command.replace('\0', ' ');
        if (command.contains(mark))
            held << QStringLiteral("process %1: %2").arg(pid, QString::fromLocal8Bit(command));
        if (readAll(QStringLiteral("/proc/%1/mountinfo").arg(pid)).contains(mark))
            held << QStringLiteral("a mount that process %1 sees").arg(pid);
    }
    for (const QString &loop : QDir(QStringLiteral("/sys/block")).entryList({"loop*"}))
        if (readAll(QStringLiteral("/sys/block/%1/loop/backing_file").arg(loop)).startsWith(mark))
            held << QStringLiteral("/dev/") + loop;
    return held;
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

    // A file on a file system mounted read-only: its save is refused and says why, not that the
    // file is not writable (the user would look at its mode), and the file is kept.
    void readOnlyFileSystemIsSaid()
    {
        const QString folder = m_dir.filePath(QStringLiteral("ro-mount"));
        const SmallFileSystem disk(folder, 64);
        if (!disk.ok())
            QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (%1); "
                                            "mounting one needs root")
                                     .arg(disk.error())));
        const QString path = folder + QStringLiteral("/KW7_1.ini");
        writeFile(path, "[General]\nhand=kept\n");
        QCOMPARE(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                         MS_REMOUNT | MS_RDONLY, nullptr),
                 0);
        QVERIFY(!writeStoreFile(path, {{QStringLiteral("range"), 10}}));
        const QStringList said = traceMentioning(path);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QLatin1String("mounted read-only")),
                 qPrintable(said.first()));
        QCOMPARE(readAll(path), QByteArray("[General]\nhand=kept\n"));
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

    // A run killed while it held a store's lock left it; the next save waited 30 s for it. Nothing
    // holds its flock, whatever its age or the owner it names: it is removed at once.
    void abandonedLockIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("age");
        QTest::newRow("empty") << QByteArray() << 10;
        QTest::newRow("empty, just made") << QByteArray() << 0;
        QTest::newRow("owner has ended") << endedOwner() << 10;
        QTest::newRow("owner on another machine, just made")
                << QByteArray("1\npralune\nanother-machine.invalid\n") << 0;
        QTest::newRow("no owner named") << QByteArray("not a lock\n") << 10;
    }
    void abandonedLockIsRemoved()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, age);
        const QString path = m_dir.filePath(QStringLiteral("RV31_1.ini"));
        const QString lockPath = path + QStringLiteral(".lock");
        writeLeftLock(lockPath, content, age);
        int pauses = 0;
        setLockRetryPause([&pauses](int) { ++pauses; });
        QCOMPARE(prepareStoreFile(path, StoreUse::Write), StoreFileStatus::Usable);
        setLockRetryPause({});
        QCOMPARE(pauses, 0);
        QVERIFY(!QFile::exists(lockPath));
        QCOMPARE(traceMentioning(lockPath).size(), 1);
        ResourceState state;
        state[QStringLiteral("range")] = 10.0;
        QVERIFY(saveStateToFile(state, path));
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("range")).toDouble(), 10.0);
        QVERIFY(!QFile::exists(lockPath));
        QVERIFY(QFile::remove(path));
    }

    // A lock whose flock some process holds is kept, whatever owner it names: a process of
    // another process-id namespace or machine names one this process cannot find, and one just
    // made names none yet.
    void heldLockIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("held by this process") << QByteArray("live");
        QTest::newRow("held, owner on another machine")
                << QByteArray("1\npralune\nanother-machine.invalid\n");
        QTest::newRow("held, owner ended here (another namespace)") << endedOwner();
        QTest::newRow("held, empty: just made") << QByteArray();
    }
    void heldLockIsKept()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("HX2_1.ini"));
        const QString lockPath = path + QStringLiteral(".lock");
        QLockFile live(lockPath);
        int held = -1;
        if (content == "live") {
            QVERIFY(live.tryLock(0));
        } else {
            writeLeftLock(lockPath, content, 2 * 24 * 60 * 60);
            held = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0);
            QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        const QByteArray before = readAll(lockPath);
        QCOMPARE(prepareStoreFile(path), StoreFileStatus::Usable);
        QVERIFY(QFile::exists(lockPath));
        QCOMPARE(readAll(lockPath), before);
        QVERIFY(traceMentioning(lockPath).isEmpty());
        if (live.isLocked()) {
            live.unlock();
        } else {
            ::close(held);
            QVERIFY(QFile::remove(lockPath));
        }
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

    // The rows that mount file systems, killed at a random moment as CI kills a test on its
    // timeout (after their mount is up, at one of the next looks), then run again: nothing of the
    // killed run is left, no mount, no loop device, no FUSE daemon, and the run again passes and
    // leaves nothing either.
    void killedMountingRowsLeaveNothing_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("signal");
        QTest::newRow("exFAT, SIGKILL") << "settingsFileSystem:exFAT through FUSE" << int(SIGKILL);
        QTest::newRow("exFAT, SIGTERM") << "settingsFileSystem:exFAT through FUSE" << int(SIGTERM);
        QTest::newRow("tmpfs, SIGKILL") << "settingsFileSystem:tmpfs nosymfollow" << int(SIGKILL);
        QTest::newRow("small tmpfs, SIGTERM")
                << "settingsFileSystem:tmpfs, 3 free pages" << int(SIGTERM);
    }
    void killedMountingRowsLeaveNothing()
    {
        QFETCH(QString, row);
        QFETCH(int, signal);
        if (::geteuid() != 0)
            QSKIP("mounting needs the superuser");
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")) && row.contains(QLatin1String("FUSE")))
            QSKIP("no FUSE here");
        const QString folder =
                m_dir.filePath(QStringLiteral("killed-%1")
                                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                                    .replace(QRegularExpression("\\W+"), "-")));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray function = row.toUtf8();
        const QString report = folder + QStringLiteral(".txt"); // beside it: named in the command
        const QByteArray output = QFile::encodeName(report) + ",txt";
        const QByteArray temporary = QFile::encodeName(folder);
        const auto start = [&](int pipe) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                ::setenv("TMPDIR", temporary.constData(), 1);
                if (pipe >= 0) {
                    ::fcntl(pipe, F_SETFD, 0);
                    ::setenv(killPipeVariable, QByteArray::number(pipe).constData(), 1);
                }
                ::execl(self.constData(), self.constData(), function.constData(), "-o",
                        output.constData(), static_cast<char *>(nullptr));
                ::_exit(127);
            }
            return child;
        };
        int paused[2];
        QCOMPARE(::pipe2(paused, O_CLOEXEC), 0);
        const pid_t killed = start(paused[1]);
        ::close(paused[1]);
        QVERIFY(killed > 0);
        pollfd waiting = {paused[0], POLLIN, 0};
        char said = 0;
        const bool pausedThere =
                ::poll(&waiting, 1, 60000) == 1 && ::read(paused[0], &said, 1) == 1;
        ::close(paused[0]);
        QVERIFY2(pausedThere && !heldUnder(folder).isEmpty(), readAll(report).constData());
        QCOMPARE(::kill(killed, signal), 0);
        int status = 0;
        QCOMPARE(::waitpid(killed, &status, 0), killed);
        QTRY_VERIFY2_WITH_TIMEOUT(heldUnder(folder).isEmpty(),
                                  qPrintable(heldUnder(folder).join(QLatin1String("; "))), 10000);

        const pid_t again = start(-1);
        QVERIFY(again > 0);
        QCOMPARE(::waitpid(again, &status, 0), again);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, readAll(report).constData());
        QVERIFY2(readAll(report).contains("PASS   : TestStoreFile::settingsFileSystem"),
                 readAll(report).constData());
        QTRY_VERIFY2_WITH_TIMEOUT(heldUnder(folder).isEmpty(),
                                  qPrintable(heldUnder(folder).join(QLatin1String("; "))), 10000);
    }

    // A second copy in a process-id namespace of its own with the same host name (a sandboxed
    // or containerised copy): neither can find the other's process. Both save one file and a
    // file of their own in one folder and load the shared one, round after round: every save
    // stores, every load reads, every mode is kept and nothing is left beside the files.
    void otherPidNamespaceBeside()
    {
        if (::geteuid() != 0)
            QSKIP("a process-id namespace of its own needs the superuser");
        constexpr int rounds = 1000;
        const QString folder = m_dir.filePath(QStringLiteral("pid-namespace"));
        // On a tmpfs, so that the rounds do not wait for the disk's syncs.
        const SmallFileSystem disk(folder, 4096);
        QVERIFY2(disk.ok(), qPrintable(disk.error()));
        const QString shared = folder + QStringLiteral("/KW7_1.ini");
        const QStringList copies = {QStringLiteral("here"), QStringLiteral("inside")};
        for (const QString &file :
             QStringList {shared, folder + "/here.ini", folder + "/inside.ini"}) {
            writeFile(file, "[General]\nhand=kept\n");
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
        }
        const auto saveAndLoad = [&](const QString &who) {
            const QString own = folder + QLatin1Char('/') + who + QStringLiteral(".ini");
            int failed = 0;
            // While a file of its own is there, each copy loads the other's file, as a copy
            // loads states while it saves others: the files of a save stay a while.
            const QString others = folder + QLatin1Char('/') + copies[who == copies[0] ? 1 : 0]
                    + QStringLiteral(".ini");
            bool loading = false;
            setOwnFileMade([&](const QString &) {
                if (loading)
                    return;
                loading = true;
                StoreValues values;
                failed += readStoreFile(others, values) == StoreFileStatus::Usable ? 0 : 1;
                loading = false;
            });
            for (int round = 0; round < rounds; ++round) {
                failed += writeStoreFile(shared, {{who, round}}) ? 0 : 1;
                failed += writeStoreFile(own, {{QStringLiteral("round"), round}}) ? 0 : 1;
                StoreValues values;
                failed += readStoreFile(shared, values) == StoreFileStatus::Usable
                                && values[who].toInt() == round
                        ? 0
                        : 1;
                failed += modeAt(shared) == 0600 && modeAt(own) == 0600 ? 0 : 1;
            }
            return failed;
        };
        // Both copies are children: this test may be the first process of a namespace, which
        // the copy inside would take for its own first process.
        std::vector<pid_t> children;
        for (const QString &who : copies) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0 && who == copies[0])
                ::_exit(std::min(saveAndLoad(who), 249));
            if (child == 0) {
                if (::unshare(CLONE_NEWPID) != 0)
                    ::_exit(250);
                const pid_t inside = ::fork(); // the first process of the new namespace
                if (inside == 0)
                    ::_exit(std::min(saveAndLoad(who), 249));
                int status = 0;
                ::_exit(inside > 0 && ::waitpid(inside, &status, 0) == inside && WIFEXITED(status)
                                ? WEXITSTATUS(status)
                                : 251);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        StoreValues values;
        QCOMPARE(readStoreFile(shared, values), StoreFileStatus::Usable);
        QCOMPARE(values[QStringLiteral("hand")].toString(), QStringLiteral("kept"));
        for (const QString &who : copies)
            QCOMPARE(values[who].toInt(), rounds - 1);
        QCOMPARE(namesIn(folder),
                 (QStringList {QStringLiteral("KW7_1.ini"), QStringLiteral("here.ini"),
                               QStringLiteral("inside.ini")}));
        for (const QString &name : namesIn(folder))
            QCOMPARE(int(modeAt(folder + QLatin1Char('/') + name)), 0600);
    }

    // A save in progress whose files look two days old (a clock a day ahead, a file server a day
    // behind): a save of another file of the folder and a load of the file meanwhile take
    // nothing of it, and it stores with the mode kept.
    void liveWorkOfAnyAge_data()
    {
        QTest::addColumn<int>("step"); // of the files made; 0: the moment before Qt writes
        QTest::newRow("new file before Qt writes it") << 0;
        QTest::newRow("new content") << 2;
        QTest::newRow("new file before it is put in place") << 3;
    }
    void liveWorkOfAnyAge()
    {
        QFETCH(int, step);
        const QString folder = m_dir.filePath(QStringLiteral("aged-%1").arg(step));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/HX2_1.ini");
        const QString other = folder + QStringLiteral("/KW7_1.ini");
        writeFile(path, "[General]\nhand=kept\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        bool inside = false;
        bool reached = false;
        bool otherSaved = false;
        bool loaded = false;
        const auto meanwhile = [&] {
            inside = true;
            reached = true;
            for (const QString &own : namesIn(folder))
                QVERIFY(age(folder + QLatin1Char('/') + own, 2 * 24 * 60 * 60));
            otherSaved = writeStoreFile(other, {{QStringLiteral("range"), 1}});
            StoreValues values;
            loaded = readStoreFile(path, values) == StoreFileStatus::Usable
                    && values[QStringLiteral("hand")].toString() == QLatin1String("kept");
            inside = false;
        };
        int calls = 0;
        if (step == 0) {
            setBeforeNewFile([&] {
                if (!inside)
                    meanwhile();
            });
        } else {
            setOwnFileMade([&](const QString &) {
                if (!inside && ++calls == step)
                    meanwhile();
            });
        }
        const bool stored = writeStoreFile(path, {{QStringLiteral("voltage"), 3.75}});
        setBeforeNewFile({});
        setOwnFileMade({});
        QVERIFY(reached);
        QVERIFY(otherSaved);
        QVERIFY(loaded);
        QVERIFY(stored);
        QCOMPARE(int(modeAt(path)), 0600);
        const QByteArray content = readAll(path);
        QVERIFY2(content.contains("hand=kept") && content.contains("voltage=3.75"),
                 content.constData());
        QCOMPARE(namesIn(folder),
                 (QStringList {QStringLiteral("HX2_1.ini"), QStringLiteral("KW7_1.ini")}));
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
        pauseForAKill();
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

    // What runs left beside a state file of the writer's own: a save removes it only when the
    // lock its maker held is free (a copy's own flock, the lock beside the file for a save's
    // files), only a regular file named exactly as the writer names one for that file. What an
    // earlier version left, named by machine and process, says nothing a lock could tell: it is
    // kept, whatever its machine, process or age; so is anything else.
    void leftoversOfOtherRuns_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a killed load's copy") << "copy" << false;
        QTest::newRow("a killed save's new file") << "new" << false;
        QTest::newRow("Qt's lock beside a killed save's new file") << "new.lock" << false;
        QTest::newRow("Qt's work beside a killed save's new file") << "new.a1B2c3" << false;
        QTest::newRow("a killed save's checked file") << "checked" << false;
        QTest::newRow("a live load's copy") << "live copy" << true;
        QTest::newRow("a live load's copy, two days old") << "live copy day-old" << true;
        QTest::newRow("a killed load's copy of another file") << "other copy" << true;
        QTest::newRow("a folder named as a copy") << "copy folder" << true;
        QTest::newRow("a name not exactly the writer's") << "inexact" << true;
        QTest::newRow("the earlier version's work of another machine") << "remote" << true;
        QTest::newRow("the earlier version's work of an ended local process") << "dead" << true;
        QTest::newRow("the earlier version's day-old work") << "dead day-old" << true;
        QTest::newRow("Qt's lock beside the earlier version's work") << "dead lock" << true;
        QTest::newRow("a work folder of an older version, day-old") << "old day-old" << true;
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
        const QString own = QStringLiteral(".%1.pralune.0123456789abcdef.").arg(name);
        QString left;
        int held = -1;
        const auto closeHeld = qScopeGuard([&held] {
            if (held >= 0)
                ::close(held);
        });
        if (what == QLatin1String("copy") || what.startsWith(QLatin1String("new"))
            || what == QLatin1String("checked")) {
            left = own + what;
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else if (what.startsWith(QLatin1String("live copy"))) {
            left = own + QStringLiteral("copy");
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
            // Its maker holds its flock: another open of the file is another holder.
            held = ::open(QFile::encodeName(folder + QLatin1Char('/') + left).constData(),
                          O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0);
            QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        } else if (what == QLatin1String("other copy")) {
            left = QStringLiteral(".RV31_11.ini.pralune.0123456789abcdef.copy");
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else if (what == QLatin1String("copy folder")) {
            left = own + QStringLiteral("copy");
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + left));
        } else if (what == QLatin1String("inexact")) {
            left = own + QStringLiteral("copy2");
            writeFile(folder + QLatin1Char('/') + left, "mine");
        } else if (what == QLatin1String("remote")) {
            left = ownName(name, QStringLiteral("another-machine.invalid"), ended);
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else if (what.startsWith(QLatin1String("dead"))) {
            left = ownName(name, host, ended)
                    + (what == QLatin1String("dead lock") ? QStringLiteral(".lock") : QString());
            writeFile(folder + QLatin1Char('/') + left, "[General]\nhand=kept\n");
        } else {
            left = QStringLiteral(".pralune-work-4242-0-a1B2c3");
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + left));
            writeFile(folder + QLatin1Char('/') + left + QStringLiteral("/written.ini"),
                      "[General]\nhand=kept\n");
        }
        if (what.endsWith(QLatin1String("day-old")))
            QVERIFY(age(folder + QLatin1Char('/') + left, 2 * 24 * 60 * 60));

        QVERIFY(writeStoreFile(path, {{QStringLiteral("range"), 10}}));
        const QByteArray stored = readAll(path);
        QVERIFY2(stored.contains("hand=kept") && stored.contains("range=10"), stored.constData());
        QCOMPARE(namesIn(folder).contains(left), kept);
        QStringList expected = {name};
        if (kept)
            expected << left;
        expected.sort();
        QCOMPARE(namesIn(folder), expected);
    }

    // A file of the writer's own taken away between the steps of a save or a load (a sweep of
    // another machine, a user tidying up), also the moment before Qt writes the new content:
    // the save fails and says so with the old file whole and its mode kept, the load says so and
    // gives nothing. Never an empty store, never "stored".
    void ownWorkTakenAway_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("step"); // of the files made; 0: the moment before Qt writes
        QTest::newRow("a load's private copy") << false << 1;
        QTest::newRow("a save's private copy of the old file") << true << 1;
        QTest::newRow("a save's new file before Qt writes it") << true << 0;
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
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        int calls = 0;
        setOwnFileMade([&](const QString &own) {
            if (++calls == step)
                QFile::remove(own);
        });
        bool beforeQt = false;
        if (step == 0) {
            setBeforeNewFile([&] {
                for (const QString &own : namesIn(folder))
                    if (own.startsWith(QLatin1Char('.') + name + QLatin1String(".pralune")))
                        beforeQt = QFile::remove(folder + QLatin1Char('/') + own) || beforeQt;
            });
        }
        StoreValues values;
        bool stored = false;
        StoreFileStatus status = StoreFileStatus::Usable;
        if (save)
            stored = writeStoreFile(path, {{QStringLiteral("voltage"), 3.75}});
        else
            status = readStoreFile(path, values);
        setOwnFileMade({});
        setBeforeNewFile({});
        QVERIFY(step == 0 ? beforeQt : calls >= step);
        QVERIFY(!stored);
        if (!save) {
            QCOMPARE(status, StoreFileStatus::Refused);
            QVERIFY(values.empty());
        }
        QCOMPARE(readAll(path), before);
        QCOMPARE(int(modeAt(path)), 0600);
        const QStringList said = traceMentioning(path);
        QCOMPARE(said.size(), 1);
        QVERIFY2(!said.first().contains(QLatin1String("Success")), qPrintable(said.first()));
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

int main(int argc, char **argv)
{
    runInOwnNamespaces(argv);
    QCoreApplication app(argc, argv);
    TestStoreFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storefile.moc"
