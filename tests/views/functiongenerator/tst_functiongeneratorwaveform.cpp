/*
 * Exercises the function generator panel's arbitrary-waveform page against the shared AWG file
 * collection: choosing listed files, importing new ones through a scripted file dialog, and the
 * messages for files that cannot be played. Each test fills the singleton collection through
 * imported(), which writes a source into a temporary folder and copies it in. It then builds a
 * panel, drives the panel's selectors or its load button, and checks three things together: the
 * message boxes recorded by ModalAnswers, the awgOptionsChanged emissions caught by a QSignalSpy,
 * and the options and pins the panel keeps internally. init() empties the collection, its data
 * folder and its saved list before every test, because the collection outlives each panel and each
 * test. Data-driven tests pair a _data function that declares columns with a body that fetches
 * them by the same names.
 */
#include "tests/views/support/screenshotlooks.h"
#include "views/functiongenerator/functiongeneratorwidget.h"

#include "app/options.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "orvexplotwidget/orvexplotwidget.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "support/generatortesthelpers.h"
#include "tests/views/support/modalanswers.h"
#include "vekwidgets/vekmultiswitch.h"
#include "views/functiongenerator/functiongeneratorawgdatalistmodel.h"
#include "views/functiongenerator/functiongeneratorwidgetinternal.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using AwgOptions = FunctionGeneratorAWGOptions;

namespace {

// Every test shares this one collection, so any row or pin that one test leaves behind would show
// in the next unless init() clears it.
FunctionGeneratorAwgFilesCollection &files()
{
    return FunctionGeneratorAwgFilesCollection::instance();
}

// Reads the texts of all items in index order, so a comparison sees both what the selector lists
// and how it sorts them.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Builds the options a generator would store; channel picks the signal column counting from zero,
// so the default 0 is the file's first signal.
AwgOptions awg(const QString &file, unsigned channel = 0)
{
    AwgOptions o;
    o.file = file;
    o.channel = channel;
    return o;
}

} // namespace

class TestFunctionGeneratorWaveform : public QObject
{
    Q_OBJECT
private:
    // Holds the source files that the tests import or pass in, outside the collection's data
    // folder, so a copy and its source are always different paths; QTemporaryDir removes the
    // folder with the test object.
    QTemporaryDir m_dir;
    // Counter that makes each default content from imported() differ, so the collection never sees
    // two fixtures with the same content as duplicates.
    int m_written = 0;

    // A source file for an import, outside the collection's folder.
    QString write(const QString &name, const QByteArray &content)
    {
        // Writing the same name twice replaces the earlier file, which tests rely on when they
        // reuse names such as chosen.csv across data rows.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A fixture that cannot be written ends the whole run, since every later check would then
        // measure the wrong file.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A file already in the collection, with content of its own unless given.
    int imported(const QString &name, QByteArray content = QByteArray())
    {
        // Worked example: the first default call writes "0.1;2\n3;4\n" and the second writes
        // "0.2;2\n3;4\n"; two numeric columns whose values stay under 10 keep every default file
        // playable.
        if (content.isEmpty())
            content = "0." + QByteArray::number(++m_written) + ";2\n3;4\n"; // within 10 V
        // Returns the row that addCopy reports; callers check that it is not negative where a
        // refused copy matters.
        return files().addCopy(write(name, content));
    }

    // Writes over a file in place without going through the collection, to damage or mend a listed
    // copy behind its back; returns false if the file cannot be opened or not every byte is
    // written.
    static bool overwrite(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(content) == content.size();
    }

    // An unreadable or missing file yields an empty array, which a comparison against the expected
    // content then reports as a mismatch.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The collection's files in index order.
    static QStringList listed()
    {
        // Snapshot of the list as paths, compared before and after an action to show that nothing
        // was added, removed or reordered.
        QStringList paths;
        for (int i = 0; i < files().count(); ++i)
            paths << files().file(i);
        return paths;
    }

    // Gives the tests the panel's internal state, so they can check the options it stores for each
    // channel and not only what its widgets show.
    static FunctionGeneratorWidget::Internal &state(FunctionGeneratorWidget &panel)
    {
        return *panel.d;
    }

    // The file selector lists the collection's files by their shown names.
    static QComboBox *fileSelector(const QWidget &panel)
    {
        return child<QComboBox>(panel, "awgDataFileComboBox");
    }

    // The signal selector lists the columns of the file shown for the current channel.
    static QComboBox *signalSelector(const QWidget &panel)
    {
        return child<QComboBox>(panel, "awgDataChannelComboBox");
    }

private slots:
    void initTestCase()
    {
        // Test mode moves QStandardPaths locations into a test area, so the data folder and the
        // saved list never touch a user's own files; the organization and application names set
        // next choose the folders inside that area.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("corvanta"));
        QCoreApplication::setApplicationName(QStringLiteral("pralune"));
        // The data folder must exist before the first import copies into it.
        QVERIFY(QDir().mkpath(FunctionGeneratorAwgFilesCollection::dataPath()));
        initPraluneAssets();
    }

    void init()
    {
        // Removing row 0 until the count reaches zero empties the list whatever its length, since
        // each removal shifts the remaining rows up.
        while (files().count() > 0)
            files().remove(0);
        // A copy a test changed in place is no longer the one its entry names: its remove left it.
        QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
        // Hidden entries are removed too, so no leftover of any kind stays in the folder.
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            folder.remove(name);
        // An entry a test left kept out of sight (a copy it deleted) keeps its name from later
        // imports: each test starts from an empty list.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                      + QStringLiteral("/FunctionGeneratorAwgFilesCollection.ini"));
        // restore() runs last, after the saved list is gone, so the collection reloads as empty.
        files().restore();
    }

    void namesAndOrder()
    {
        // The names include a second dot, no extension, and both letter cases, to show how a shown
        // name is cut and how names are sorted.
        for (const char *name : {"sine_2.csv", "run.2.csv", "noext", "B.csv", "a.csv"})
            QVERIFY(imported(QString::fromLatin1(name)) >= 0);
        // The tester checks that the model's signals and row counts stay consistent through every
        // change below, and reports any failure through QtTest.
        FunctionGeneratorAwgDataListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        FunctionGeneratorWidget panel;
        // The selector shows each name up to its first dot ("run.2.csv" shows as "run", "noext"
        // shows as itself) and sorts upper case before lower case, so "B" comes before "a".
        QCOMPARE(items(fileSelector(panel)), QStringList({"B", "a", "noext", "run", "sine_2"}));
        QVERIFY(imported(QStringLiteral("C.csv")) >= 0);
        // An import made after the panel was built reaches its selector at once, sorted into place
        // between "B" and "a".
        QCOMPARE(items(fileSelector(panel)).mid(0, 3), QStringList({"B", "C", "a"}));
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.index(0).data(Qt::TextAlignmentRole), QVariant(int(Qt::AlignLeft)));

        // Removing zero rows succeeds and changes nothing; a start past the last row or below zero
        // is refused.
        QVERIFY(model.removeRows(0, 0));
        QVERIFY(!model.removeRows(6, 1));
        QVERIFY(!model.removeRows(-1, 1));
        // Removing rows 1 and 2 through the model removes them from the collection too: six
        // entries become four, and the selector follows.
        QVERIFY(model.removeRows(1, 2));
        QCOMPARE(files().count(), 4);
        QCOMPARE(items(fileSelector(panel)).size(), 4);
    }

    void signalNames_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        // An empty header field is named by its one-based position, so the second of three columns
        // becomes "Signal 2".
        QTest::newRow("header with an empty field")
                << QByteArray("a;;c\n1;2;3\n") << QStringList({"a", "Signal 2", "c"});
        // A first line of numbers is data, not a header, so every column gets a positional name.
        QTest::newRow("no header")
                << QByteArray("1;2\n3;4\n") << QStringList({"Signal 1", "Signal 2"});
    }

    void signalNames()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        const int row = imported(QStringLiteral("names.csv"), content);
        FunctionGeneratorWidget panel;
        // Setting the options directly loads the file's column names into the signal selector
        // without any user action.
        panel.setAWGOptions(0, awg(files().file(row)));
        QCOMPARE(items(signalSelector(panel)), names);
        QVERIFY(signalSelector(panel)->isEnabled());
    }

    void noSignalsNoChoice()
    {
        FunctionGeneratorWidget panel;
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        // With no file for the channel, the selector holds a single placeholder item and is
        // disabled.
        QCOMPARE(items(signalSelector(panel)), QStringList({"No signal channels"}));
        QVERIFY(!signalSelector(panel)->isEnabled());
        // Emitting the selector's signal by hand imitates a choice of the placeholder; the panel
        // must not turn it into a request to the generator.
        emit signalSelector(panel)->currentIndexChanged(0);
        QCOMPARE(requests.count(), 0);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<unsigned>("channel");
        QTest::addColumn<QString>("message");
        // The messages name only the file's name, never its folder.
        QTest::newRow("missing") << "missing.csv" << 0u << "File missing.csv is not exist";
        QTest::newRow("empty") << "empty.csv" << 0u << "File empty.csv is empty";
        QTest::newRow("not listed")
                << "outside.csv" << 0u << "File outside.csv is not in the AWG files list";
        // "listed" stands for the collection's own copy of two.csv; channel 2 asks for the third
        // signal of a two-column file, and the message counts from one, so it names index 3.
        QTest::newRow("signal beyond the file")
                << "listed" << 2u
                << "The index 3 of the selected signal exceeds the number of signals in the file "
                   "two.csv";
    }

    // Options the panel cannot play are shown as no file, and nothing goes back.
    void messages()
    {
        QFETCH(QString, file);
        QFETCH(unsigned, channel);
        QFETCH(QString, message);
        // Both sources lie in the temporary folder, not in the collection: empty.csv has no bytes,
        // and outside.csv is valid but never imported.
        write(QStringLiteral("empty.csv"), QByteArray(""));
        write(QStringLiteral("outside.csv"), QByteArray("1;2\n"));
        const int row = imported(QStringLiteral("two.csv"));
        // Every other row names a path in the temporary folder, which for "missing" does not
        // exist.
        const QString path =
                file == QLatin1String("listed") ? files().file(row) : m_dir.filePath(file);
        FunctionGeneratorWidget panel;
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        // ModalAnswers records each message box instead of showing it, so the test can read its
        // text, title, icon, buttons and parent.
        ModalAnswers modal;
        panel.setAWGOptions(0, awg(path, channel));
        QCOMPARE(modal.messageBoxes().size(), 1);
        const ModalDialogs::MessageBoxRequest &box = modal.messageBoxes().first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.parent == nullptr);
        // The refused options leave the channel with default, empty options rather than the ones
        // it was asked to take.
        QCOMPARE(state(panel).channelOptions[0].awgOptions, AwgOptions());
        QCOMPARE(requests.count(), 0);
        // No refusal adds or drops a listed file: two.csv stays the only entry.
        QCOMPARE(files().count(), 1);
    }

    void unreadableFileIsRefused()
    {
        // Root is not held back by file permission bits, so under root the file would not be
        // refused.
        if (::getuid() == 0)
            QSKIP("root reads every file");
        const QString path = write(QStringLiteral("locked.csv"), "1;2\n");
        // Leaving only the owner's write bit makes the file exist while any attempt to open it for
        // reading fails.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        FunctionGeneratorWidget panel;
        ModalAnswers modal;
        panel.setAWGOptions(0, awg(path));
        QCOMPARE(modal.messageBoxes().first().text,
                 QStringLiteral("Reading file locked.csv forbidden"));
    }

    void fileFormat_data()
    {
        QTest::addColumn<bool>("importing");
        QTest::addColumn<bool>("full"); // the list holds as many files as it keeps
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("signal"); // the one chosen for the channel; -1: file refused
        QTest::addColumn<QString>("message"); // for a refused file
        // Message for a file with no playable signal at all, such as a header with no data rows.
        const QString format = QStringLiteral("Error file format: chosen.csv");
        // Each builder below formats the message for one kind of bad field, with the one-based
        // line number and the field as written.
        const auto foreign = [](int line, const char *field) {
            return QStringLiteral("File chosen.csv, line %1: \"%2\" is not a number with a "
                                  "decimal point and no digit groups")
                    .arg(line)
                    .arg(QString::fromUtf8(field));
        };
        const auto notNumber = [](int line, const char *field) {
            return QStringLiteral("File chosen.csv, line %1: \"%2\" is not a number")
                    .arg(line)
                    .arg(QString::fromUtf8(field));
        };
        const auto notFinite = [](int line, const char *field) {
            return QStringLiteral("File chosen.csv, line %1: \"%2\" is not a finite number")
                    .arg(line)
                    .arg(QString::fromUtf8(field));
        };
        const auto otherWidth = [](int line) {
            return QStringLiteral("File chosen.csv, line %1: another number of fields than in the "
                                  "first line")
                    .arg(line);
        };
        // The sample is shown as the reader formats the parsed number, so "1e308" comes back as
        // "1e+308" and "1e3" as "1000".
        const auto beyond = [](int line, const char *sample) {
            return QStringLiteral("File chosen.csv, line %1: %2 lies beyond the generator's "
                                  "largest range, ±10 V")
                    .arg(line)
                    .arg(QString::fromLatin1(sample));
        };
        const struct
        {
            // Second half of the row name, joined after the way's name.
            const char *name;
            // File content written byte for byte; the UTF-8 sequences test a right quote and an
            // infinity sign as they would come from other software.
            const char *content;
            // The first playable column the channel should start on, or -1 for a refused file.
            // "text column first" expects 1 because column 0 holds names. "NaN cell in the first
            // column" expects 1 because a single non-finite cell disqualifies its whole column
            // while the other column still plays. "at the largest range" expects 0, so ±10 itself
            // is accepted.
            int signal;
            QString message;
        } cases[] = {
                {"empty first line", "\n1;2\n", -1, format},
                {"header only", "a;b\n", -1, format},
                {"header, then garbage", "hello,world\nfoo;bar\n", -1, otherWidth(2)},
                {"comma separators", "1.0,2.0\n3.0,4.0\n", -1,
                 QStringLiteral("File chosen.csv, line 1: \"1.0,2.0\" holds commas; fields are "
                                "separated by \";\"")},
                {"decimal commas", "1,5;2,5\n3,5;4,5\n", -1, foreign(1, "1,5")},
                {"decimal comma of a spreadsheet", "value\n0,250\n0,5\n-1,000\n1\n", -1,
                 foreign(2, "0,250")},
                {"digit groups with spaces", "value\n0.5\n1 000\n", -1, foreign(3, "1 000")},
                {"long field is cut", "v\n1,0000000000000000000000000000000\n", -1,
                 foreign(2, "1,0000000000000000000000…")},
                {"beyond the largest range", "value\n1e308\n1500\n0.5\n-1\n", -1,
                 beyond(2, "1e+308")},
                {"exponent beyond the range", "value\n0.5\n1e3\n", -1, beyond(3, "1000")},
                {"largest double", "v\n-1.7976931348623157e308\n", -1,
                 beyond(2, "-1.7976931348623157e+308")},
                {"a hair beyond the range", "v\n10.000000000000002\n", -1,
                 beyond(2, "10.000000000000002")},
                {"at the largest range", "v\n-10\n10\n", 0, QString()},
                {"one column beyond the range", "a;b\n1;20\n", 0, QString()},
                {"mostly text", "1;2;3\nx;y;z\nu;v;w\n", -1, notNumber(2, "x")},
                {"no column playable", "a;b\nx;nan\ny;1\n", -1, notNumber(2, "x")},
                {"digits grouped by a right quote",
                 "v\n0.1\n1\xE2\x80\x99"
                 "000.5\n0.3\n",
                 -1, notNumber(3, "1\u2019000.5")},
                {"digits grouped by points", "v\n0.1\n1.000.000\n0.3\n", -1,
                 notNumber(3, "1.000.000")},
                {"nan", "v\n1\nnan\n", -1, notFinite(3, "nan")},
                {"inf", "v\n1\ninf\n", -1, notFinite(3, "inf")},
                {"-inf", "v\n-inf\n1\n", -1, notFinite(2, "-inf")},
                {"1e309", "v\n1\n2\n1e309\n", -1, notFinite(4, "1e309")},
                {"too small for a double", "v\n1\n1e-400\n", 0, QString()},
                {"line of another width", "1;2;3\n4;5;6\n7;8\n9;10;11\n", -1, otherWidth(3)},
                {"blank lines at the end", "1;2\n3;4\n\n\n", 0, QString()},
                {"NaN cell in the first column", "1;2\nnan;4\n", 1, QString()},
                {"infinite cell in another column", "1;2\n3;-inf\n", 0, QString()},
                {"number beyond a double in the first column", "1;2\n1e309;4\n", 1, QString()},
                {"negative NaN in every column", "a;b\n-nan;Infinity\n", -1, notFinite(2, "-nan")},
                {"infinity sign in another column", "1;2\n3;\xE2\x88\x9E\n", 0, QString()},
                {"text column first", "name;value\nfoo;1.0\nbar;2.0\n", 1, QString()},
                {"good file", "1.5;-2\n3;4e-3\n", 0, QString()},
                {"half text", "1;2\nx;y\n", -1, notNumber(2, "x")},
                {"short column", "a;b\n1;2\n3;\n", 0, QString()},
        };
        // Each case runs in three ways: chosen in the selector from a listed copy, imported into a
        // list with room, and imported into a list that already holds maxFiles files.
        const struct
        {
            const char *name;
            // Whether the file arrives through the load button and a file dialog, rather than as
            // an already listed copy picked in the selector.
            bool importing;
            // Only imports fill the list first; a selection never needs room.
            bool full;
        } ways[] = {{"selection", false, false},
                    {"import", true, false},
                    {"import into a full list", true, true}};
        // 34 cases in three ways give 102 rows, each named after its way and its case, as in
        // "import, nan".
        for (const auto &way : ways)
            for (const auto &c : cases)
                QTest::addRow("%s, %s", way.name, c.name)
                        << way.importing << way.full << QByteArray(c.content) << c.signal
                        << c.message;
    }

    // A file is judged column by column. Without a signal to play (another format, text only,
    // NaN or infinities in every column) it is refused: an import's copy goes with it, a listed
    // file chosen in the selector stays listed and on disk for its user to remove or mend.
    // Otherwise the channel starts at its first playable signal. A file chosen in the selector
    // replaces what the channel played even when refused; a refused import leaves the channel
    // playing its own file, and evicts nothing to make room.
    void fileFormat()
    {
        QFETCH(bool, importing);
        QFETCH(bool, full);
        QFETCH(QByteArray, content);
        QFETCH(int, signal);
        QFETCH(QString, message);
        // other.csv is the channel's file before the action, so the test can check that a refused
        // import leaves it playing and pinned.
        const int otherRow = imported(QStringLiteral("other.csv"));
        const QString other = files().file(otherRow);
        // Fills the list with distinct default contents until it holds maxFiles files, so a
        // successful import has to make room.
        while (full && files().count() < FunctionGeneratorAwgFilesCollection::maxFiles)
            imported(QStringLiteral("f%1.csv").arg(files().count()));
        const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
        const QString copy = folder.filePath("chosen.csv");
        // For a selection the file is listed first under its own name in the data folder, as the
        // comparison confirms; an import instead writes chosen.csv into the temporary folder
        // further down.
        if (!importing)
            QCOMPARE(files().file(imported(QStringLiteral("chosen.csv"), content)), copy);
        // Both snapshots are taken after setup, so only what the choice or the import changes is
        // compared.
        const QStringList listBefore = listed();
        const QStringList folderBefore = folder.entryList(QDir::Files);
        FunctionGeneratorWidget panel;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        // Enabling channel 0 lets the test check that a refused import leaves the channel's check
        // box checked.
        panel.setChannelEnable(0, true);
        panel.setAWGOptions(0, awg(other));
        // The spy starts after the channel already plays other.csv, so it counts only what the
        // choice or the import asks of the generator.
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        ModalAnswers modal;
        if (importing) {
            // The scripted dialog returns the path just written, and the click starts the import
            // as a user would.
            modal.answerFileDialog(write(QStringLiteral("chosen.csv"), content));
            child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        } else {
            fileSelector(panel)->setCurrentIndex(0); // "chosen" sorts first
        }
        // A playable file gives exactly one request, carrying the copy's path and the first
        // playable column; in a full list the count stays at maxFiles, because one unpinned file
        // made room.
        if (signal >= 0) {
            QCOMPARE(requests.count(), 1);
            QCOMPARE(modal.messageBoxes().size(), 0);
            QCOMPARE(files().count(), full ? FunctionGeneratorAwgFilesCollection::maxFiles : 2);
            // The second argument of the emission holds the options; the first argument is not
            // checked here.
            QCOMPARE(requests.at(0).at(1).value<AwgOptions>(), awg(copy, unsigned(signal)));
            QCOMPARE(state(panel).channelOptions[0].awgOptions, awg(copy, unsigned(signal)));
            QCOMPARE(fileSelector(panel)->currentText(), QStringLiteral("chosen"));
            QCOMPARE(signalSelector(panel)->currentIndex(), signal);
            return;
        }
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(modal.messageBoxes().first().text, message);
        // A refusal never changes the list or the data folder, whichever way the file came in.
        QCOMPARE(listed(), listBefore);
        QCOMPARE(folder.entryList(QDir::Files), folderBefore);
        if (importing) {
            // The refused import leaves no copy named chosen.csv behind.
            QVERIFY(!QFile::exists(copy));
            QCOMPARE(requests.count(), 0);
            QCOMPARE(state(panel).channelOptions[0].awgOptions, awg(other));
            // The channel's pin on other.csv stays at exactly one: the refused import released
            // nothing.
            QCOMPARE(files().pinCount(files().indexOf(other)), 1);
            QCOMPARE(fileSelector(panel)->currentText(), QStringLiteral("other"));
            QCOMPARE(signalSelector(panel)->isEnabled(), true);
            QVERIFY(child<QCheckBox>(panel, "channel1CheckBox")->isChecked());
            return;
        }
        // A refused copy that was selected stays byte for byte as written, and the panel tells the
        // generator once that the channel now has no file.
        QCOMPARE(contentOf(copy), content);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(1).value<AwgOptions>(), AwgOptions());
        // -1 means the selector shows no file at all.
        QCOMPARE(fileSelector(panel)->currentIndex(), -1);
    }

    // Blank lines are never samples, and a first line of numbers with letters ("1e-05", "nan")
    // is data, judged as such, whether the file is chosen or imported.
    void blankAndNumberLines_data()
    {
        QTest::addColumn<bool>("importing");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("message");
        const struct
        {
            const char *name;
            const char *content;
            // "headerless NaN" expects 1: its first line is data, so the nan cell disqualifies
            // column 0 and column 1 still plays.
            int signal;
            // Empty text stands for no message, matching the empty QString that fileFormat expects
            // for a playable file.
            const char *message;
        } cases[] = {
                {"one column, blank line inside", "v\n0.1\n\n0.3\n", -1,
                 "File chosen.csv, line 3: another number of fields than in the first line"},
                {"one column, spaces at the end", "0.1\n0.2\n\n  \n", 0, ""},
                {"headerless exponent, one line", "1e-05;2\n", 0, ""},
                {"headerless NaN", "nan;1\n2;3\n", 1, ""},
                {"headerless NaN and infinity", "nan;inf\n1;2\n", -1,
                 "File chosen.csv, line 1: \"nan\" is not a finite number"},
        };
        // Declares the same five columns as fileFormat_data so that fileFormat can fetch them;
        // full is always false here.
        for (bool importing : {false, true})
            for (const auto &c : cases)
                QTest::addRow("%s, %s", importing ? "import" : "selection", c.name)
                        << importing << false << QByteArray(c.content) << c.signal
                        << QString::fromUtf8(c.message);
    }

    // Runs the body of fileFormat on this function's rows; QFETCH reads the current test's data,
    // so the column names and types must match exactly.
    void blankAndNumberLines() { fileFormat(); }

    void boundsAreNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size"); // 0: as written
        QTest::addColumn<QString>("message");
        // One field more than the bound: maxChannelsDataColumns separators make
        // maxChannelsDataColumns + 1 empty fields on a single line.
        const QByteArray wide = QByteArray(maxChannelsDataColumns, ';').append("\n");
        // maxChannelsDataSamples + 1 one-column lines of "1", one sample over the bound.
        const QByteArray tall = QByteArray("1\n").repeated(int(maxChannelsDataSamples) + 1);
        // A single line of digits, one character longer than the bound.
        const QByteArray longLine = QByteArray(maxChannelsDataLineLength + 1, '7').append("\n");
        const QByteArray small("1;2\n");
        // Only the size matters here: the small valid file is stretched to one byte over the bound
        // after its import.
        const qint64 large = maxChannelsDataFileSize + 1;
        // English groups thousands with commas, so the bound is shown as "1,024".
        QTest::newRow("more signals than the bound")
                << "en" << wide << qint64(0)
                << QStringLiteral("File chosen.csv holds more than 1,024 signals");
        QTest::newRow("more samples than the bound")
                << "en" << tall << qint64(0)
                << QStringLiteral("File chosen.csv holds more than 4,194,304 samples");
        QTest::newRow("larger than the bound")
                << "en" << small << large
                << QStringLiteral("File chosen.csv is larger than 64 MiB");
        QTest::newRow("a line longer than the bound")
                << "en" << longLine << qint64(0)
                << QStringLiteral("File chosen.csv has a line longer than 262,144 characters");
        // The Russian grouping is a no-break space.
        QTest::newRow("ru: more samples than the bound")
                << "ru" << tall << qint64(0)
                << QStringLiteral("В файле chosen.csv больше 4\u00a0194\u00a0304 отсчётов");
        QTest::newRow("ru: a line longer than the bound")
                << "ru" << longLine << qint64(0)
                << QStringLiteral("В файле chosen.csv есть строка длиннее 262\u00a0144 символов");
    }

    // A file beyond the reader's bounds is refused like one in another format, but the message
    // names the bound, so that the user knows what to change, in the numbers of the language.
    void boundsAreNamed()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        // Switching the language changes both the message texts and how numbers are grouped; the
        // guard loads English back on any exit, so later tests see English texts.
        TranslationLoader::instance()->load(language);
        const auto english = qScopeGuard([] { TranslationLoader::instance()->load("en"); });
        // Every row expects addCopy to accept the content, oversized or not; the bounds are met
        // only when the panel reads the chosen copy.
        const int row = imported(QStringLiteral("chosen.csv"), content);
        QVERIFY(row >= 0);
        const QString copy = files().file(row);
        if (size > 0) {
            QVERIFY(QFile(copy).resize(size)); // sparse: nothing is written
            // The import read the small copy; a pin released drops what it read.
            files().lock(row);
            files().unlock(row);
        }
        FunctionGeneratorWidget panel;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        ModalAnswers modal;
        // Choosing the only listed file makes the panel read it and reach the bound.
        fileSelector(panel)->setCurrentIndex(0);
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(modal.messageBoxes().first().text, message);
        // The refused copy stays listed and on disk, as with any other refused file that was
        // selected.
        QCOMPARE(listed(), QStringList {copy});
        QVERIFY(QFile::exists(copy));
        // The channel is left with empty options.
        QCOMPARE(state(panel).channelOptions[0].awgOptions, AwgOptions());
    }

    void listedCopyStaysWhenRefused_data()
    {
        QTest::addColumn<bool>("fromResource");
        QTest::addColumn<QString>("damage"); // "content", "unreadable" or "gone"
        QTest::addColumn<QByteArray>("content"); // the copy's content now
        QTest::addColumn<QString>("message");
        const struct
        {
            const char *name;
            const char *damage;
            const char *content;
            const char *message;
        } cases[] = {
                {"line of another width", "content", "1;2\n3;4;5\n6;7\n",
                 "File kept.csv, line 2: another number of fields than in the first line"},
                {"digits grouped by points", "content", "v\n0.1\n1.000.000\n0.3\n",
                 "File kept.csv, line 3: \"1.000.000\" is not a number"},
                {"decimal comma", "content", "v\n0,5\n",
                 "File kept.csv, line 2: \"0,5\" is not a number with a decimal point and no "
                 "digit groups"},
                {"unreadable", "unreadable", "", "Reading file kept.csv forbidden"},
                {"gone", "gone", "", "File kept.csv is not exist"},
        };
        // Each kind of damage is tried twice: picked by the user in the selector, and named by
        // options set from outside.
        for (bool fromResource : {false, true})
            for (const auto &c : cases)
                QTest::addRow("%s: %s", fromResource ? "resource" : "user", c.name)
                        << fromResource << QString::fromLatin1(c.damage) << QByteArray(c.content)
                        << QString::fromUtf8(c.message);
    }

    // A listed copy that cannot be read or played now (read by stricter rules than at its
    // import, edited, made unreadable) is refused with its message, whether the user picks it
    // or the generator's stored choice names it, and stays listed and on disk: only the user's
    // remove and the eviction at an import delete a copy. Mended, it plays at its next choice.
    // A copy gone from the disk leaves the list when it is picked; another copy gone meanwhile
    // is kept out of sight, and back once it is there again.
    void listedCopyStaysWhenRefused()
    {
        QFETCH(bool, fromResource);
        QFETCH(QString, damage);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (damage == QLatin1String("unreadable") && ::getuid() == 0)
            QSKIP("root reads every file");
        // Two single-column lines within range: the copy's content before the damage and again
        // once it is mended.
        const QByteArray plays("0.5\n0.25\n");
        const QString copy = files().file(imported(QStringLiteral("kept.csv"), plays));
        const QString other = files().file(imported(QStringLiteral("other.csv")));
        // Gives the owner read and write back on any exit, so a failed check does not leave an
        // unreadable file behind.
        const auto readable = qScopeGuard([&] {
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        if (damage == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(copy, QFileDevice::Permissions()));
        else if (damage == QLatin1String("gone"))
            QVERIFY(QFile::remove(copy));
        else
            QVERIFY(overwrite(copy, content));
        // What the import read goes with its pin: the copy is read as it is now.
        files().lock(files().indexOf(copy));
        files().unlock(files().indexOf(copy));
        // Snapshot taken after the damage but before any choice, so a removal caused by the choice
        // shows as a difference.
        const QStringList listBefore = listed();

        FunctionGeneratorWidget panel;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        ModalAnswers modal;
        // The two ways the copy can reach the channel: options set directly, or the user picking
        // its name in the selector.
        const auto choose = [&] {
            if (fromResource)
                panel.setAWGOptions(0, awg(copy));
            else
                fileSelector(panel)->setCurrentIndex(
                        fileSelector(panel)->findText(QStringLiteral("kept")));
        };
        choose();
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(modal.messageBoxes().first().text, message);
        QCOMPARE(state(panel).channelOptions[0].awgOptions, AwgOptions());
        // A user's pick tells the generator once that the channel has no file; options set from
        // outside are not echoed back.
        QCOMPARE(requests.count(), fromResource ? 0 : 1);
        if (damage == QLatin1String("gone")) {
            // The gone copy is the only entry that leaves the list, and it is dropped outright
            // rather than kept out of sight.
            QStringList left = listBefore;
            left.removeOne(copy);
            QCOMPARE(listed(), left);
            QVERIFY(!files().isKeptUnseen(copy));
            // Another file missing is no reason to drop it: it is kept out of sight.
            QVERIFY(QFile::remove(other));
            // Naming the gone copy again shows a second box, and this lookup finds other.csv
            // missing and hides it instead of dropping it.
            panel.setAWGOptions(0, awg(copy)); // the gone copy named again
            QCOMPARE(modal.messageBoxes().size(), 2);
            left.removeOne(other);
            QCOMPARE(listed(), left);
            QVERIFY(files().isKeptUnseen(other));
            return;
        }
        QCOMPARE(listed(), listBefore);
        QVERIFY(QFile::exists(copy));
        if (damage == QLatin1String("content"))
            QCOMPARE(contentOf(copy), content);
        // The refused name is still offered in the selector, so the user can pick it again once it
        // is mended.
        QVERIFY(fileSelector(panel)->findText(QStringLiteral("kept")) >= 0);

        // Mending means giving back read permission, or writing the playable content back.
        if (damage == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        else
            QVERIFY(overwrite(copy, plays));
        choose();
        // Once mended, the second choice plays without a new box: the count is still the one from
        // the first refusal.
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(state(panel).channelOptions[0].awgOptions, awg(copy));
        QCOMPARE(listed(), listBefore);
    }

    void refusedImportNamesThePickedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("line of another width")
                << QByteArray("1;2\n3;4\n5\n6;7\n")
                << "File width.csv, line 3: another number of fields than in the first line";
        QTest::newRow("text") << QByteArray("1;2\nx;y\n")
                              << "File width.csv, line 2: \"x\" is not a number";
        QTest::newRow("beyond the range")
                << QByteArray("v\n20\n")
                << QStringLiteral("File width.csv, line 2: 20 lies beyond the generator's "
                                  "largest range, ±10 V");
        QTest::newRow("no signal") << QByteArray("a;b\n") << "Error file format: width.csv";
    }

    // The copy of a second width.csv is named width_1.csv by the collection; a refusal of the
    // import names the file the user picked, and neither copy nor list keeps a trace of it.
    void refusedImportNamesThePickedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // The listed copy already holds valid content, so an import of a second width.csv needs
        // another name in the folder.
        const QString listedCopy = files().file(imported(QStringLiteral("width.csv")));
        const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
        const QStringList folderBefore = folder.entryList(QDir::Files);
        FunctionGeneratorWidget panel;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        ModalAnswers modal;
        // The source has the same file name, but in the temporary folder.
        modal.answerFileDialog(write(QStringLiteral("width.csv"), content));
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(modal.messageBoxes().first().text, message);
        // Only the earlier copy remains, and the folder holds the same files as before.
        QCOMPARE(listed(), QStringList {listedCopy});
        QCOMPARE(folder.entryList(QDir::Files), folderBefore);
    }

    void signalChoice_data()
    {
        QTest::addColumn<bool>("fromResource");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<QString>("message");
        for (bool fromResource : {false, true}) {
            const char *by = fromResource ? "resource" : "user";
            // Column 2 ("b") holds 2 and 4, both playable.
            QTest::addRow("%s: number column", by) << fromResource << 2 << true << QString();
            QTest::addRow("%s: text column", by)
                    << fromResource << 1 << false
                    << QStringLiteral("File chosen.csv, line 2: \"foo\" is not a number");
            // Column 3 holds nan and then 5: a single non-finite sample refuses the whole column.
            QTest::addRow("%s: column with a NaN", by)
                    << fromResource << 3 << false
                    << QStringLiteral("File chosen.csv, line 2: \"nan\" is not a finite number");
        }
    }

    // A signal without samples to play is refused when chosen, by the user in the selector or
    // in options from the resource; the file, whose other signals play, stays.
    void signalChoice()
    {
        QFETCH(bool, fromResource);
        QFETCH(int, signal);
        QFETCH(bool, plays);
        QFETCH(QString, message);
        const QString file = files().file(
                imported(QStringLiteral("chosen.csv"), "a;name;b;c\n1;foo;2;nan\n3;bar;4;5\n"));
        FunctionGeneratorWidget panel;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        ModalAnswers modal;
        // In the user's way the file is shown first with its first signal, so the selector has
        // signals to pick from before the spy starts.
        if (!fromResource)
            panel.setAWGOptions(0, awg(file));
        QCOMPARE(modal.messageBoxes().size(), 0);
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        if (fromResource)
            panel.setAWGOptions(0, awg(file, unsigned(signal)));
        else
            signalSelector(panel)->setCurrentIndex(signal);

        // Refusing a signal never removes the file, since its other columns still play.
        QCOMPARE(files().count(), 1);
        if (plays) {
            QCOMPARE(modal.messageBoxes().size(), 0);
            QCOMPARE(state(panel).channelOptions[0].awgOptions, awg(file, unsigned(signal)));
            QCOMPARE(signalSelector(panel)->currentIndex(), signal);
            // Only a user's pick is reported to the generator.
            QCOMPARE(requests.count(), fromResource ? 0 : 1);
            return;
        }
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(modal.messageBoxes().first().text, message);
        QCOMPARE(requests.count(), 0);
        // The user's channel keeps what it played; options from the resource show no file.
        QCOMPARE(state(panel).channelOptions[0].awgOptions,
                 fromResource ? AwgOptions() : awg(file));
        // After a refusal the selector goes back to the first signal.
        QCOMPARE(signalSelector(panel)->currentIndex(), 0);
    }

    // A source that is no regular file, or larger than the reader takes, is refused by its
    // kind and size before anything reads or copies it: a sparse 4 GiB file was hashed and
    // copied whole first (half a minute, and a 4 GiB copy left behind by a kill), a FIFO never
    // ended. Nothing new lies in the data folder, and the channel keeps its file.
    void oddSourceIsRefusedUnread_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("sparse 1 GiB") << "1"
                                      << "File big.csv is larger than 64 MiB";
        QTest::newRow("sparse 4 GiB") << "4"
                                      << "File big.csv is larger than 64 MiB";
        QTest::newRow("FIFO") << "fifo"
                              << "File fifo.csv is not a regular file";
        // /dev/zero is a character device that yields zero bytes without end, and the message
        // names it only by its file name.
        QTest::newRow("device") << "device"
                                << "File zero is not a regular file";
    }

    void oddSourceIsRefusedUnread()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // own.csv is the channel's file before the import, so the test can check that the refusal
        // leaves it in place.
        const int own = imported(QStringLiteral("own.csv"));
        QString source;
        int fifo = -1;
        // Closes the FIFO's descriptor on any exit, including a failed check.
        const auto closeFifo = qScopeGuard([&] {
            if (fifo >= 0)
                ::close(fifo);
        });
        if (kind == QLatin1String("fifo")) {
            source = m_dir.filePath(QStringLiteral("fifo.csv"));
            // A leftover file with this name would make mkfifo fail, so it is removed first.
            QFile::remove(source);
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
            // Held open at both ends: an open of it would not wait, but a copy would never end.
            fifo = ::open(QFile::encodeName(source).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(fifo >= 0);
        } else if (kind == QLatin1String("device")) {
            source = QStringLiteral("/dev/zero");
        } else {
            source = write(QStringLiteral("big.csv"), "1;2\n");
            // Worked example: "4" shifted left by 30 gives 4294967296 bytes, 4 GiB, and "1" gives
            // 1 GiB; resize extends the four-byte file without writing any data.
            QVERIFY(QFile(source).resize(kind.toLongLong() << 30)); // sparse
        }
        FunctionGeneratorWidget panel;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        panel.setAWGOptions(0, awg(files().file(own)));
        const QDir folder(FunctionGeneratorAwgFilesCollection::dataPath());
        // AllEntries also lists FIFOs, links and folders, so a partial copy of any kind would
        // show.
        const QStringList folderBefore = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList listBefore = listed();
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        ModalAnswers modal;
        modal.answerFileDialog(source);
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        QCOMPARE(modal.messageBoxes().size(), 1);
        QCOMPARE(modal.messageBoxes().first().text, message);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folderBefore);
        QCOMPARE(listed(), listBefore);
        QCOMPARE(requests.count(), 0);
        QCOMPARE(state(panel).channelOptions[0].awgOptions, awg(files().file(own)));
        // The collection refuses such a source alike, whoever asks.
        QCOMPARE(files().findByContent(source), -1);
        QCOMPARE(files().addCopy(source), -1);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folderBefore);
        // The FIFO is removed with the temporary folder, and /dev/zero is never removed.
        if (kind != QLatin1String("fifo") && kind != QLatin1String("device"))
            QVERIFY(QFile::remove(source));
    }

    void import_data()
    {
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<int>("answer"); // a StandardButton, 0 for none
        // Files listed after the import: 2 when a second copy is added, 1 when the user goes back
        // to the listed one.
        QTest::addColumn<int>("copies");
        // Whether the saved list file can be written.
        QTest::addColumn<bool>("listSaved");
        QTest::newRow("new content") << false << 0 << 2 << true;
        QTest::newRow("duplicate, add file") << true << int(QMessageBox::Yes) << 2 << true;
        QTest::newRow("duplicate, previous file") << true << int(QMessageBox::No) << 1 << true;
        // With no queued answer the duplicate question ends as if closed by Escape, and the listed
        // file is used.
        QTest::newRow("duplicate, Escape") << true << 0 << 1 << true;
        // The import plays, and the user learns that the next start will not list it.
        QTest::newRow("new content, list not saved") << false << 0 << 2 << false;
        QTest::newRow("duplicate added, list not saved")
                << true << int(QMessageBox::Yes) << 2 << false;
    }

    void import()
    {
        QFETCH(bool, duplicate);
        QFETCH(int, answer);
        QFETCH(int, copies);
        QFETCH(bool, listSaved);
        // listed.csv holds 5;6 and 7;8, which the duplicate source repeats byte for byte.
        const int listed = imported(QStringLiteral("listed.csv"), "5;6\n7;8\n");
        const QString source =
                write(QStringLiteral("source.csv"), duplicate ? "5;6\n7;8\n" : "9;9\n9;9\n");
        // A folder where the list file belongs: never written, as a read-only folder or a full
        // disk refuses it.
        const QString list = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                + QStringLiteral("/FunctionGeneratorAwgFilesCollection.ini");
        // rmdir removes only an empty folder, so the guard undoes the blocking folder and does
        // nothing when none was made.
        const auto unblock = qScopeGuard([&] { QDir().rmdir(list); });
        if (!listSaved) {
            QFile::remove(list);
            // mkpath turns the list file's path into a folder, so the file cannot be created
            // there.
            QVERIFY(QDir().mkpath(list));
        }
        ModalAnswers modal;
        // Kept in a unique_ptr so the panel can be destroyed in the middle of the test and the
        // boxes shown at its close can be counted while ModalAnswers still records them.
        auto owned = std::make_unique<FunctionGeneratorWidget>();
        FunctionGeneratorWidget &panel = *owned;
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        modal.answerFileDialog(source);
        if (answer)
            modal.answerMessageBox(QMessageBox::StandardButton(answer));
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();

        QCOMPARE(modal.fileDialogs().size(), 1);
        QCOMPARE(modal.fileDialogs().first().caption, QStringLiteral("Open data file"));
        QCOMPARE(modal.fileDialogs().first().filter, QStringLiteral("*.csv"));
        // One box for the duplicate question and one for the unsaved list; a plain import with a
        // saved list shows none.
        QCOMPARE(modal.messageBoxes().size(), (duplicate ? 1 : 0) + (listSaved ? 0 : 1));
        if (!listSaved)
            QCOMPARE(modal.messageBoxes().last().text,
                     QStringLiteral("File source.csv is imported, but the list of imported files "
                                    "could not be saved: it is saved again at the next import or "
                                    "removal and at the close; a start before that does not "
                                    "list the file"));
        if (duplicate) {
            const ModalDialogs::MessageBoxRequest &box = modal.messageBoxes().first();
            QCOMPARE(box.title, QStringLiteral("Add file source.csv"));
            QCOMPARE(box.text,
                     QStringLiteral("There is already a file listed.csv with the same "
                                    "data in the list. \nAdd file source.csv?"));
            // buttonTexts maps each standard button to the text that replaces its default label.
            QCOMPARE(box.buttonTexts.value(QMessageBox::Yes), QStringLiteral("Add file"));
            QCOMPARE(box.buttonTexts.value(QMessageBox::No),
                     QStringLiteral("Select previously added file"));
        }
        QCOMPARE(files().count(), copies);
        const QString played = state(panel).channelOptions[0].awgOptions.file;
        // With one copy the channel plays the listed file; with two it plays the new copy at row
        // 1.
        QCOMPARE(played, copies == 1 ? files().file(listed) : files().file(1));
        QCOMPARE(requests.count(), 1);
        // The played file carries exactly one pin, the current channel's own.
        QCOMPARE(files().pinCount(files().indexOf(played)), 1);
        // lastAwgDirectory is compared with the full source path that the dialog returned.
        QCOMPARE(state(panel).lastAwgDirectory, source);
        QCOMPARE(fileSelector(panel)->currentText(), QFileInfo(played).completeBaseName());
        // The close tries again, as the message said, and says in the window what it could not.
        const int before = modal.messageBoxes().size();
        // Destroying the panel runs its close, which tries to save the list again.
        owned.reset();
        QCOMPARE(modal.messageBoxes().size(), before + (listSaved ? 0 : 1));
        if (!listSaved)
            QCOMPARE(modal.messageBoxes().last().text,
                     QStringLiteral("The list of imported files could not be saved: a start "
                                    "does not list source.csv"));
    }

    void reimportOfTheShownFileApplies()
    {
        const QString source = write(QStringLiteral("same.csv"), "1;2\n3;4\n");
        FunctionGeneratorWidget panel;
        ModalAnswers modal;
        modal.answerFileDialog(source);
        // The first import lists same.csv and makes the channel play it.
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        // The spy starts afterwards, so it counts only the second import.
        QSignalSpy requests(&panel, &FunctionGeneratorWidget::awgOptionsChanged);
        modal.answerFileDialog(source);
        // No answers the duplicate question with the previously added file, the one already
        // playing.
        modal.answerMessageBox(QMessageBox::No);
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        // The channel is reported once with the same copy, and its pin stays at one instead of
        // doubling.
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(1).value<AwgOptions>().file, files().file(0));
        QCOMPARE(files().pinCount(0), 1);
    }

    void cancelledImportChangesNothing()
    {
        const int row = imported(QStringLiteral("kept.csv"));
        FunctionGeneratorWidget panel;
        panel.setAWGOptions(0, awg(files().file(row)));
        const QString home = state(panel).lastAwgDirectory;
        // No file dialog answer is queued, so the click is expected to act as a cancelled dialog.
        ModalAnswers modal;
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        // The file, the pin and the last directory all stay as they were before the click.
        QCOMPARE(state(panel).channelOptions[0].awgOptions.file, files().file(row));
        QCOMPARE(files().pinCount(row), 1);
        QCOMPARE(state(panel).lastAwgDirectory, home);
    }

    // The import gives up only the current channel's own file: another channel's stays pinned,
    // and a failed import keeps the channel's file and pin.
    void importKeepsOtherPins()
    {
        const int other = imported(QStringLiteral("other.csv"));
        const int own = imported(QStringLiteral("own.csv"));
        FunctionGeneratorWidget panel;
        // Channel 1 plays other.csv and channel 0, the channel shown, plays own.csv; each file
        // holds one pin.
        panel.setAWGOptions(1, awg(files().file(other)));
        panel.setAWGOptions(0, awg(files().file(own)));
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        QCOMPARE(fileSelector(panel)->currentText(), QStringLiteral("own"));

        ModalAnswers modal;
        // An empty file is refused, and the refusal must keep channel 0's file and pin.
        modal.answerFileDialog(write(QStringLiteral("empty.csv"), ""));
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        QCOMPARE(modal.messageBoxes().first().text, QStringLiteral("File empty.csv is empty"));
        QCOMPARE(files().pinCount(own), 1);
        QCOMPARE(state(panel).channelOptions[0].awgOptions.file, files().file(own));

        modal.answerFileDialog(write(QStringLiteral("new.csv"), "7;7\n"));
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        QCOMPARE(files().pinCount(other), 1);
        // The successful import moves channel 0's pin from own.csv to the new copy at row 2, and
        // leaves channel 1's pin on other.csv untouched.
        QCOMPARE(files().pinCount(own), 0);
        QCOMPARE(files().pinCount(2), 1);

        // The selector follows the channel shown.
        child<VekMultiSwitch>(panel, "channelMultiSwitch")->setState(1);
        QCOMPARE(fileSelector(panel)->currentText(), QStringLiteral("other"));
    }

    void fullListRefusesTheImport()
    {
        FunctionGeneratorWidget panel;
        for (int i = 0; i < FunctionGeneratorAwgFilesCollection::maxFiles; ++i)
            files().lock(imported(QStringLiteral("f%1.csv").arg(i)));
        const QString source = write(QStringLiteral("one-more.csv"), "8;8\n");
        ModalAnswers modal;
        modal.answerFileDialog(source);
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        // This message names the source by its full path.
        QCOMPARE(modal.messageBoxes().first().text, "Error add file " + source);
        QCOMPARE(files().count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        // Releases the pins taken above before the next test starts.
        for (int i = 0; i < FunctionGeneratorAwgFilesCollection::maxFiles; ++i)
            files().unlock(i);
    }

    // At the limit an import evicts the least recently used file no channel plays.
    void importEvictsOnlyUnpinnedFiles()
    {
        FunctionGeneratorWidget panel;
        const int played = imported(QStringLiteral("played.csv"));
        // Channel 1 pins played.csv, which is imported before every other file in the list.
        panel.setAWGOptions(1, awg(files().file(played)));
        // The loop starts at 1 because played.csv already takes one place, which leaves the list
        // exactly full.
        for (int i = 1; i < FunctionGeneratorAwgFilesCollection::maxFiles; ++i)
            imported(QStringLiteral("f%1.csv").arg(i));
        const QString playedPath = files().file(played);
        QStringList before;
        for (int i = 0; i < files().count(); ++i)
            before << files().file(i);
        ModalAnswers modal;
        modal.answerFileDialog(write(QStringLiteral("newest.csv"), "6;5\n"));
        child<QPushButton>(panel, "loadAWGDataPushButton")->click();
        QCOMPARE(modal.messageBoxes().size(), 0);
        QCOMPARE(files().count(), FunctionGeneratorAwgFilesCollection::maxFiles);
        QVERIFY(files().indexOf(playedPath) >= 0);
        QStringList evicted;
        for (const QString &path : before)
            if (files().indexOf(path) < 0)
                evicted << path;
        // Exactly one file leaves the list, and its copy is deleted from the disk.
        QCOMPARE(evicted.size(), 1);
        QVERIFY(!QFile::exists(evicted.first()));
        QCOMPARE(state(panel).channelOptions[1].awgOptions.file, playedPath);
        // Channel 0 plays the import's copy, named after its source.
        QCOMPARE(QFileInfo(state(panel).channelOptions[0].awgOptions.file).fileName(),
                 QStringLiteral("newest.csv"));
    }

    // An import in one panel moves the rows under another panel's selector; the other panel's
    // channel keeps its file and signal and tells its generator nothing.
    void otherPanelsStayPut()
    {
        // m.csv has three columns, so the second panel can play signal 1 rather than the default.
        const int row = imported(QStringLiteral("m.csv"), "1;2;3\n4;5;6\n");
        FunctionGeneratorWidget first;
        FunctionGeneratorWidget second;
        second.setAWGOptions(0, awg(files().file(row), 1));
        second.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        QSignalSpy secondRequests(&second, &FunctionGeneratorWidget::awgOptionsChanged);
        ModalAnswers modal;
        modal.answerFileDialog(write(QStringLiteral("a.csv"), "9;8\n"));
        // The import happens in the first panel; "a" sorts ahead of "m", so m.csv's row in the
        // shared list moves.
        child<QPushButton>(first, "loadAWGDataPushButton")->click();
        QCOMPARE(secondRequests.count(), 0);
        QCOMPARE(state(second).channelOptions[0].awgOptions, awg(files().file(row), 1));
        QCOMPARE(fileSelector(second)->currentText(), QStringLiteral("m"));
        QCOMPARE(signalSelector(second)->currentIndex(), 1);
    }

    void destructorReleasesPins()
    {
        const int row = imported(QStringLiteral("pinned.csv"));
        {
            FunctionGeneratorWidget panel;
            panel.setAWGOptions(0, awg(files().file(row)));
            // Two channels on one file hold two pins on its row.
            panel.setAWGOptions(1, awg(files().file(row)));
            QCOMPARE(files().pinCount(row), 2);
        }
        // Destroying the panel gives both pins back.
        QCOMPARE(files().pinCount(row), 0);
    }

    void channelBoxesInWaveformMode()
    {
        const int row = imported(QStringLiteral("plays.csv"));
        FunctionGeneratorWidget panel;
        panel.setChannelEnable(0, true);
        panel.setChannelEnable(1, true);
        // Only channel 0 gets a file.
        panel.setAWGOptions(0, awg(files().file(row)));
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        auto *second = child<QCheckBox>(panel, "channel2CheckBox");
        QVERIFY(child<QCheckBox>(panel, "channel1CheckBox")->isChecked());
        // In waveform mode the second box shows unchecked and disabled, yet the stored enable flag
        // stays true.
        QVERIFY(!second->isChecked());
        QVERIFY(!second->isEnabled());
        QVERIFY(state(panel).channelOptions[1].enable);
        // Back in standard mode the box shows the stored flag again and can be used.
        panel.setMode(FunctionGeneratorMode::StandardFunctions);
        QVERIFY(second->isChecked());
        QVERIFY(second->isEnabled());
    }

    void waveformPreview()
    {
        QByteArray content;
        // 1000 samples of a slow sine, one per line, with no header.
        for (int i = 0; i < 1000; ++i)
            content += QByteArray::number(std::sin(i * 0.01)) + "\n";
        const int row = imported(QStringLiteral("long.csv"), content);
        FunctionGeneratorWidget panel;
        // A fixed size gives the plot a known width to measure below.
        panel.resize(1288, 733);
        panel.setChannelEnable(0, true);
        FunctionGeneratorOutputOptions output;
        output.sampling_frequency = 1200;
        panel.setOutputOptions(0, output);
        panel.setAWGOptions(0, awg(files().file(row)));
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        auto *plot = child<OrvexPlotWidget>(panel, "plotWidget");
        // The x axis ends at sample index 999 divided by 1200e6, the sampling_frequency of 1200
        // times 1e6.
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 999 / 1200e6);
        const int pixels = plot->contentsRect().width();
        // Samples per pixel column, rounded up: at 400 pixels a bucket holds ceil(2.5) = 3
        // samples.
        const int bucket = int(std::ceil(1000.0 / pixels));
        // Each bucket of more than one sample is drawn as two points, so 400 pixels give 2 *
        // ceil(1000 / 3) = 2 * 334 = 668 points; with at least one pixel for every sample, all
        // 1000 are drawn.
        const int expected = bucket > 1 ? 2 * int(std::ceil(1000.0 / bucket)) : 1000;
        QCOMPARE(int(plot->curve(0)->dataSize()), expected);
    }

    // Not a check: the waveform page, an error box and the duplicate question for a person to
    // look at.
    void screenshots()
    {
        const QString dir = screenshotDir();
        // Writing the pictures happens only when the environment variable names a folder.
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        QByteArray content = "ramp;sine\n";
        for (int i = 0; i < 2000; ++i)
            content += QByteArray::number(i % 500 / 100.0 - 2.5) + ";"
                    + QByteArray::number(3 * std::sin(i * 0.02)) + "\n";
        const int row = imported(QStringLiteral("ramp_and_sine.csv"), content);
        // The same content under another name, so importing it raises the duplicate question.
        const QString duplicate = write(QStringLiteral("copy.csv"), content);
        for (const ScreenshotLook &shot : screenshotLooks({1, true, "en", "light-large"})) {
            QVERIFY(applyScreenshotLook(shot));
            FunctionGeneratorWidget panel;
            panel.resize(1288, 733);
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            panel.setSupportedRanges({1, 10});
            panel.setChannelEnable(0, true);
            panel.setChannelEnable(1, true);
            FunctionGeneratorOutputOptions output;
            output.sampling_frequency = 75;
            panel.setOutputOptions(0, output);
            // Channel 0 plays the sine and channel 1 plays the ramp, so the picture shows both
            // signals.
            panel.setAWGOptions(0, awg(files().file(row), 1));
            panel.setAWGOptions(1, awg(files().file(row), 0));
            panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
            QEvent styleChange(QEvent::StyleChange);
            // A style change event and a short wait let the applied look reach every widget before
            // the grab.
            QApplication::sendEvent(&panel, &styleChange);
            QTest::qWait(50);
            panel.grab().save(dir + "/generator-waveform-" + shot.name + ".png");

            // The boxes as the user gets them, pictured instead of waiting for a click.
            int box = 0;
            // The hook builds and shows a real box from each request and saves a picture of it
            // numbered in order. It answers No to the duplicate question, so the previously added
            // file is chosen, and Ok to anything else.
            ModalDialogs::setMessageBoxHook([&](const ModalDialogs::MessageBoxRequest &r) {
                QMessageBox shown(r.icon, r.title, r.text, r.buttons, r.parent);
                for (auto it = r.buttonTexts.cbegin(); it != r.buttonTexts.cend(); ++it)
                    shown.button(it.key())->setText(it.value());
                shown.show();
                QTest::qWait(30);
                shown.grab().save(dir + QStringLiteral("/generator-box-%1-").arg(++box) + shot.name
                                  + ".png");
                return r.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
            });
            // Every file dialog returns the duplicate copy.
            ModalDialogs::setFileDialogHook(
                    [&](const ModalDialogs::FileDialogRequest &, QString *) { return duplicate; });
            child<QPushButton>(panel, "loadAWGDataPushButton")->click();
            // Signal 5 of a two-column file raises the error box for the second picture.
            panel.setAWGOptions(0, awg(files().file(row), 5));
            // Both hooks are cleared inside the loop, so no later panel calls lambdas that refer
            // to this iteration's locals.
            ModalDialogs::setMessageBoxHook({});
            ModalDialogs::setFileDialogHook({});
        }
        resetScreenshotLook();
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs each private slot as a
// test.
QTEST_MAIN(TestFunctionGeneratorWaveform)
#include "tst_functiongeneratorwaveform.moc"
