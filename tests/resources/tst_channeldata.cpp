/*
 * Tests of saveChannelsData and loadChannelsData, which write columns of doubles as
 * semicolon-separated lines under a "channel N" header and read such files back into columns. The
 * loader can also return header names, per-column field counts, a refusal reason and the place of
 * the field or line that caused it. Inputs are written through write(), which gives every call a
 * fresh numbered file in one temporary directory, so rows never read an earlier row's file. A
 * refused load is checked to give no columns, no counts and the caller's names unchanged, and the
 * hostile rows check the bounds on columns, line length, samples and file size.
 */
#include "resources/channeldatafile.h"

#include "support/filesizelimit.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Columns = QVector<QVector<double>>;
// Registers ChannelsDataRefusal with the meta-type system so that QTest can hold it in a data
// column, as loadReadsOnlyItsOwnNumbers_data and hostile_data do.
Q_DECLARE_METATYPE(ChannelsDataRefusal)

class TestChannelData : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so any standard folder the code under
    // test may use is not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void save_data();
    void save();
    void saveRefusesNoColumns();
    void saveToVanishedFolder();
    void saveFailureKeepsOldFile();
    void roundTrip();

    void load_data();
    void load();
    void loadKeepsNamesWithoutHeader();
    void loadRefusesLinesOfAnotherWidth_data();
    void loadRefusesLinesOfAnotherWidth();
    void loadFirstLineOfNumbersIsData_data();
    void loadFirstLineOfNumbersIsData();
    void loadCountsFields_data();
    void loadCountsFields();
    void loadCountsNaN();
    void loadSpelledNonFinite_data();
    void loadSpelledNonFinite();
    void loadReadsOnlyItsOwnNumbers_data();
    void loadReadsOnlyItsOwnNumbers();
    void loadUnreadable();
    void loadRefusesWhatNeverEnds_data();
    void loadRefusesWhatNeverEnds();
    void loadRefusesBeyondTheLimit();

    void hostile_data();
    void hostile();

private:
    // Each call writes to data<N>.csv with N taken from m_counter before it is raised: the first
    // call gives data0.csv and leaves the counter at 1. saveFailureKeepsOldFile relies on the
    // counter equalling the number of files made here.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("data%1.csv").arg(m_counter++));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    // Removed with its contents when the test object is destroyed, which also disposes of the
    // large and sparse files some rows leave.
    QTemporaryDir m_dir;
    int m_counter = 0;
};

void TestChannelData::save_data()
{
    // Numbers are expected in %g form with six significant digits: 1234567 becomes 1.23457e+06,
    // and 0.00001 turns to exponent form because its exponent of -5 is below -4, while 1e-4 stays
    // 0.0001 and 100000 stays fixed. A column shorter than the longest leaves its fields empty on
    // later lines.
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("short second column")
            << Columns {{1, 2, 3}, {0.5}} << QByteArray("channel 1;channel 2\n1;0.5\n2;\n3;\n");
    QTest::newRow("all empty columns")
            << Columns {{}, {}, {}} << QByteArray("channel 1;channel 2;channel 3\n");
    QTest::newRow("%g number format")
            << Columns {{1234567, 0.00001, -0.25, 100000, 1e-4}}
            << QByteArray("channel 1\n1.23457e+06\n1e-05\n-0.25\n100000\n0.0001\n");
}

// Every row saves to the same save.csv, replacing the previous row's file, and compares the bytes
// exactly.
void TestChannelData::save()
{
    QFETCH(Columns, columns);
    QFETCH(QByteArray, expected);
    const QString path = m_dir.filePath(QStringLiteral("save.csv"));
    QVERIFY(saveChannelsData(path, columns));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

// An empty column list is refused before any file is created.
void TestChannelData::saveRefusesNoColumns()
{
    const QString path = m_dir.filePath(QStringLiteral("none.csv"));
    QVERIFY(!saveChannelsData(path, {}));
    QVERIFY(!QFile::exists(path));
}

// Saving into a folder that does not exist fails, and the save does not create the folder.
void TestChannelData::saveToVanishedFolder()
{
    QVERIFY(!saveChannelsData(m_dir.filePath(QStringLiteral("gone/x.csv")), Columns {{1}}));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("gone"))));
}

// The size limit is scoped to the inner block, so it no longer applies when the test reads the
// file back. Every file write() made so far has "data" in its name, and save.csv, none.csv and
// round.csv do not, so a count of data files above m_counter would show a leftover partial copy.
void TestChannelData::saveFailureKeepsOldFile()
{
    // The old file survives a replacement whose writing fails half-way.
    const QString path = write("old content\n");
    // One column of 20000 values: each "1.25\n" is 5 bytes, about 100000 bytes in all, far past
    // the 4096 the limit allows.
    const Columns large {QVector<double>(20000, 1.25)};
    // Starts true so that the check after the block passes only if the save really returned false.
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        saved = saveChannelsData(path, large);
    }
    QVERIFY(!saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old content\n"));
    // No half-written copy is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"*.csv*"}, QDir::Files).filter("data").size(),
             m_counter);
}

// The empty fields the saver writes for the short column read back as 0, so the second column
// returns padded to three values; the names are the header the saver wrote.
void TestChannelData::roundTrip()
{
    const QString path = m_dir.filePath(QStringLiteral("round.csv"));
    QVERIFY(saveChannelsData(path, Columns {{1, 2, 3}, {0.5}}));
    QStringList names;
    QCOMPARE(loadChannelsData(path, &names), (Columns {{1, 2, 3}, {0.5, 0, 0}}));
    QCOMPARE(names, (QStringList {"channel 1", "channel 2"}));
}

void TestChannelData::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<QStringList>("names");
    // Matches the list load() starts from, so a row whose first line is data expects the caller's
    // names left as they were.
    const QStringList none {"untouched"};
    QTest::newRow("header and two columns")
            << QByteArray("t;u\n0;1\n1;2\n") << Columns {{0, 1}, {1, 2}} << QStringList {"t", "u"};
    QTest::newRow("single data line") << QByteArray("1;2") << Columns {{1}, {2}} << none;
    QTest::newRow("exponent is data")
            << QByteArray("1e-3;2\n4;5\n") << Columns {{0.001, 4}, {2, 5}} << none;
    QTest::newRow("plain decimals are data")
            << QByteArray("0.001;2\n") << Columns {{0.001}, {2}} << none;
    QTest::newRow("bracket counts as letter")
            << QByteArray("[1];_\n3;4\n") << Columns {{3}, {4}} << QStringList {"[1]", "_"};
    QTest::newRow("cyrillic header")
            << QByteArray("канал;б\n3;4\n") << Columns {{3}, {4}} << QStringList {"канал", "б"};
    QTest::newRow("unconvertible field is zero")
            << QByteArray("1;2\n3;-\n") << Columns {{1, 3}, {2, 0}} << none;
    QTest::newRow("trailing line break adds nothing")
            << QByteArray("1;2\n3;4\n") << Columns {{1, 3}, {2, 4}} << none;
    QTest::newRow("crlf line ends") << QByteArray("a;b\r\n1;2\r\n3;4\r\n")
                                    << Columns {{1, 3}, {2, 4}} << QStringList {"a", "b"};
    // An empty or white-space first line gives no columns at all, even though data follows it.
    QTest::newRow("empty first line") << QByteArray("\n1;2\n") << Columns {} << none;
    QTest::newRow("white-space first line") << QByteArray(" \t\n1\n") << Columns {} << none;
    QTest::newRow("empty file") << QByteArray() << Columns {} << none;
}

// Each row is loaded twice, into a names list and with a null names pointer, and both loads must
// give the same columns.
void TestChannelData::load()
{
    QFETCH(QByteArray, content);
    QFETCH(Columns, columns);
    QFETCH(QStringList, names);
    QStringList read {"untouched"};
    QCOMPARE(loadChannelsData(write(content), &read), columns);
    QCOMPARE(read, names);
    QCOMPARE(loadChannelsData(write(content), nullptr), columns);
}

// A leading plus sign still reads as a number, so the line is data and the names stay as given.
void TestChannelData::loadKeepsNamesWithoutHeader()
{
    QStringList names {"kept"};
    QCOMPARE(loadChannelsData(write("+1.5;-2\n"), &names), (Columns {{1.5}, {-2}}));
    QCOMPARE(names, QStringList {"kept"});
}

// A line of another field count with data after it refuses the file with its line: reading up
// to it played part of the file without a word. Blank lines at the very end are harmless.
void TestChannelData::loadRefusesLinesOfAnotherWidth_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("line"); // refused at; 0: read
    QTest::addColumn<int>("rows");
    QTest::newRow("narrower line") << QByteArray("1;2;3\n4;5;6\n7;8\n9;10;11\n") << 3ll << 0;
    QTest::newRow("wider line after a header") << QByteArray("a;b\n1;2\n3;4;5\n6;7\n") << 3ll << 0;
    QTest::newRow("narrower last line") << QByteArray("1;2\n3;4\n5\n") << 3ll << 0;
    QTest::newRow("blank line inside") << QByteArray("1;2\n\n3;4\n") << 2ll << 0;
    QTest::newRow("blank lines, then data") << QByteArray("1;2\n\n \n\n3;4\n") << 2ll << 0;
    QTest::newRow("blank lines at the end") << QByteArray("1;2\n3;4\n\n\n") << 0ll << 2;
    QTest::newRow("spaces and tabs at the end") << QByteArray("1;2\n3;4\n \t\n") << 0ll << 2;
    QTest::newRow("crlf blank lines at the end") << QByteArray("1;2\r\n3;4\r\n\r\n") << 0ll << 2;
    // One column: a blank line has as many fields as the first line, yet it is no sample.
    QTest::newRow("one column: blank line inside") << QByteArray("0.1\n\n0.3\n") << 2ll << 0;
    QTest::newRow("one column: white-space line inside")
            << QByteArray("v\n0.1\n \t\n0.3\n") << 3ll << 0;
    QTest::newRow("one column: blank lines at the end") << QByteArray("1\n2\n\n\n") << 0ll << 2;
    QTest::newRow("one column: spaces at the end") << QByteArray("1\n2\n   \n") << 0ll << 2;
    QTest::newRow("one column: crlf and tab at the end")
            << QByteArray("1\r\n2\r\n\t\r\n") << 0ll << 2;
    QTest::newRow("three columns: white-space line inside")
            << QByteArray("1;2;3\n  \n4;5;6\n") << 2ll << 0;
}

// On a refusal the file yields no columns, the names stay "kept" and the reason is FieldCount;
// otherwise the reason stays None and only the row count is checked.
void TestChannelData::loadRefusesLinesOfAnotherWidth()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, line);
    QFETCH(int, rows);
    ChannelsDataRefusal why = ChannelsDataRefusal::None;
    ChannelsDataFieldPlace place;
    QStringList names {"kept"};
    const Columns read = loadChannelsData(write(content), &names, nullptr, &why, &place);
    QCOMPARE(place.line, line);
    if (line > 0) {
        QVERIFY(read.isEmpty());
        QCOMPARE(names, QStringList {"kept"});
        QCOMPARE(why, ChannelsDataRefusal::FieldCount);
        return;
    }
    QCOMPARE(why, ChannelsDataRefusal::None);
    QCOMPARE(read.first().size(), rows);
}

// A first line whose fields with letters are all numbers ("1e-05", "nan", "inf") is data, judged
// as every data line is: the letters of a number name no column. One field of text among them
// makes it a header.
void TestChannelData::loadFirstLineOfNumbersIsData_data()
{
    // nonFiniteLine is 1 when the first line is data and its first field in column 0 is a NaN or
    // infinity, including 1e309, which overflows a double. A single text field such as "x", a lone
    // "e" or "nano" turns the line into a header, which leaves one data row.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names"); // "untouched": the first line is data
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("nonFiniteLine"); // of column 0's first NaN or infinity; 0: none
    const QStringList data {"untouched"};
    QTest::newRow("exponent") << QByteArray("1e-05;2\n3;4\n") << data << 2 << 0ll;
    QTest::newRow("exponents with signs") << QByteArray("-1E+3;2.5e-1\n3;4\n") << data << 2 << 0ll;
    QTest::newRow("exponent beside an empty field")
            << QByteArray("1e-05;\n3;4\n") << data << 2 << 0ll;
    QTest::newRow("one column of exponents") << QByteArray("1e-05\n2e-05\n") << data << 2 << 0ll;
    QTest::newRow("nan") << QByteArray("nan;1\n2;3\n") << data << 2 << 1ll;
    QTest::newRow("inf") << QByteArray("inf;1\n2;3\n") << data << 2 << 1ll;
    QTest::newRow("spelled infinity") << QByteArray("-Infinity;1\n2;3\n") << data << 2 << 1ll;
    QTest::newRow("beyond a double") << QByteArray("1e309;1\n") << data << 1 << 1ll;
    QTest::newRow("a name among numbers")
            << QByteArray("1e-05;x\n3;4\n") << QStringList {"1e-05", "x"} << 1 << 0ll;
    QTest::newRow("a lone e") << QByteArray("e;1\n3;4\n") << QStringList {"e", "1"} << 1 << 0ll;
    QTest::newRow("a word that starts like nan")
            << QByteArray("nano;1\n3;4\n") << QStringList {"nano", "1"} << 1 << 0ll;
}

// Header fields are not counted as text, so texts stays 0 both when the first line is data and
// when it is a header.
void TestChannelData::loadFirstLineOfNumbersIsData()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(int, rows);
    QFETCH(qint64, nonFiniteLine);
    QStringList read {"untouched"};
    QVector<ChannelsDataFieldCounts> counts;
    ChannelsDataRefusal why = ChannelsDataRefusal::None;
    const Columns columns = loadChannelsData(write(content), &read, &counts, &why);
    QCOMPARE(why, ChannelsDataRefusal::None);
    QCOMPARE(read, names);
    QVERIFY(!columns.isEmpty());
    QCOMPARE(columns.first().size(), rows);
    QCOMPARE(counts.first().firstNonFinite.line, nonFiniteLine);
    QCOMPARE(counts.first().texts, 0ll);
}

// Fields that do not convert still read as 0.0; the counts tell such a file from one of zeros.
void TestChannelData::loadCountsFields_data()
{
    // Empty fields count neither as numbers nor as texts: "a;b\n1;\n;\n" gives four values but one
    // number. The infinity-sign fields read as 0 and count only as non-finite, while "inf" and
    // "-inf" count as numbers and as non-finite.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<qint64>("numbers");
    QTest::addColumn<qint64>("texts");
    QTest::addColumn<qint64>("nonFinite");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("numbers") << QByteArray("1;2\n3;4\n") << Columns {{1, 3}, {2, 4}} << 4ll << 0ll
                             << 0ll;
    QTest::newRow("header and empty fields")
            << QByteArray("a;b\n1;\n;\n") << Columns {{1, 0}, {0, 0}} << 1ll << 0ll << 0ll;
    QTest::newRow("header only") << QByteArray("a;b\n") << Columns {{}, {}} << 0ll << 0ll << 0ll;
    QTest::newRow("infinities") << QByteArray("1;2\ninf;-inf\n") << Columns {{1, inf}, {2, -inf}}
                                << 4ll << 0ll << 2ll;
    QTest::newRow("infinity sign") << QByteArray("1;2\n\xE2\x88\x9E;-\xE2\x88\x9E\n")
                                   << Columns {{1, 0}, {2, 0}} << 2ll << 0ll << 2ll;
    QTest::newRow("text among numbers")
            << QByteArray("1;2\nx;y\n") << Columns {{1, 0}, {2, 0}} << 2ll << 2ll << 0ll;
}

void TestChannelData::loadCountsFields()
{
    QFETCH(QByteArray, content);
    QFETCH(Columns, columns);
    QFETCH(qint64, numbers);
    QFETCH(qint64, texts);
    QFETCH(qint64, nonFinite);
    // Three stale entries for files of two columns: the check below shows the loader sets the
    // vector to one entry per column instead of keeping or extending it.
    QVector<ChannelsDataFieldCounts> counts(3);
    counts[0].texts = 99; // a count from an earlier file is not carried on
    QCOMPARE(loadChannelsData(write(content), nullptr, &counts), columns);
    QCOMPARE(counts.size(), columns.size());
    ChannelsDataFieldCounts total;
    // The counts are summed across columns, so each row is checked only on its totals.
    for (const ChannelsDataFieldCounts &column : counts) {
        total.numbers += column.numbers;
        total.texts += column.texts;
        total.nonFinite += column.nonFinite;
    }
    QCOMPARE(total.numbers, numbers);
    QCOMPARE(total.texts, texts);
    QCOMPARE(total.nonFinite, nonFinite);
}

// "nan" counts both as a number and as non-finite, and only in its own column.
void TestChannelData::loadCountsNaN()
{
    QVector<ChannelsDataFieldCounts> counts;
    const Columns read = loadChannelsData(write("1;2\nnan;4\n"), nullptr, &counts);
    QCOMPARE(read.size(), 2);
    QVERIFY(std::isnan(read.at(0).at(1)));
    // Each column is counted on its own: the NaN is the first column's alone.
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts.at(0).numbers, qint64(2));
    QCOMPARE(counts.at(0).nonFinite, qint64(1));
    QCOMPARE(counts.at(1).numbers, qint64(2));
    QCOMPARE(counts.at(1).nonFinite, qint64(0));
    // A missing file empties the counts, so nothing from the previous load survives.
    QVERIFY(loadChannelsData(m_dir.filePath(QStringLiteral("missing.csv")), nullptr, &counts)
                    .isEmpty());
    QVERIFY(counts.isEmpty());
}

// An empty path, a missing file and a directory all give no columns.
void TestChannelData::loadUnreadable()
{
    QVERIFY(loadChannelsData(QString()).isEmpty());
    QVERIFY(loadChannelsData(m_dir.filePath(QStringLiteral("missing.csv"))).isEmpty());
    QVERIFY(loadChannelsData(m_dir.path()).isEmpty());
}

// A device or a pipe gives no end of data (or none at all): never read. A link to a regular
// file is fine.
void TestChannelData::loadRefusesWhatNeverEnds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("endless device") << "device";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a device") << "link";
}

// /dev/zero never reaches an end, and the FIFO holds one line ready; a loader that read either
// would be caught, by hanging on the device or by draining the pipe.
void TestChannelData::loadRefusesWhatNeverEnds()
{
    QFETCH(QString, kind);
    QString path = QStringLiteral("/dev/zero");
    int held = -1;
    if (kind == QLatin1String("fifo")) {
        path = m_dir.filePath(QStringLiteral("pipe.csv"));
        const QByteArray name = QFile::encodeName(path);
        // 0600 keeps the FIFO to its owner; mkfifo must succeed, or the row has nothing to test.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // Held open at both ends, so a reader that opened it anyway would not wait for a
        // partner; with a line waiting in it, such a reader would read it.
        held = ::open(name.constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(held >= 0);
        QCOMPARE(::write(held, "1;2\n", 4), ssize_t(4));
    } else if (kind == QLatin1String("link")) {
        path = m_dir.filePath(QStringLiteral("zero.csv"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    // QFileInfo follows the link, so all three paths must fail to count as regular files before
    // the loader is tried on them.
    QVERIFY(!QFileInfo(path).isFile());
    QVERIFY(loadChannelsData(path).isEmpty());
    if (held >= 0) {
        char line[4];
        // Getting all four bytes back shows the loader never read from the pipe.
        QCOMPARE(::read(held, line, sizeof line), ssize_t(4)); // left where it was
        ::close(held);
    }

    const QString regular = write("1;2\n");
    // Each row gets a link name of its own, so no row meets a link left by an earlier row.
    const QString link = m_dir.filePath(QStringLiteral("regular-link-%1.csv").arg(kind));
    QVERIFY(QFile::link(regular, link));
    QCOMPARE(loadChannelsData(link).size(), 2);
}

// Spellings the C locale does not convert, yet that name no level to play: read as 0 V they would
// pass for a signal. Each counts as a non-finite number, as "nan" does; what stays text is text.
void TestChannelData::loadSpelledNonFinite_data()
{
    // 10 followed by 400 zeros overflows a double and counts as non-finite, while 0. followed by
    // 400 zeros and a 1 underflows and reads as 0. A trailing letter, as in "1e309x", or a doubled
    // sign leaves the field as text.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("kind");
    for (const char *field : {"-nan", "+NaN", "Infinity", "-infinity", "INF", "1e309", "-1e309",
                              " 1e309", "1E+999", "1e+99999999999"})
        QTest::newRow(field) << QByteArray(field) << "non-finite";
    for (const char *field : {"nano", "1e", "e5", "1.2.3", "1e309x", "--nan"})
        QTest::newRow(field) << QByteArray(field) << "text";
    // Too small for a double: as near to it as a double comes, not infinite.
    for (const char *field : {"1e-400", "-1e-400", "0.5e-330", "1e-99999999999"})
        QTest::newRow(field) << QByteArray(field) << "zero";
    QTest::newRow("400 zeros, then a digit")
            << QByteArray("0.").append(QByteArray(400, '0')).append('1') << "zero";
    QTest::newRow("400 digits") << QByteArray("1").append(QByteArray(400, '0')) << "non-finite";
}

void TestChannelData::loadSpelledNonFinite()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, kind);
    const bool nonFinite = kind == QLatin1String("non-finite");
    const bool text = kind == QLatin1String("text");
    QVector<ChannelsDataFieldCounts> counts;
    const Columns read = loadChannelsData(write("v;w\n1;2\n" + field + ";4\n"), nullptr, &counts);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).size(), 2);
    QCOMPARE(counts.at(0).nonFinite, qint64(nonFinite ? 1 : 0));
    QCOMPARE(counts.at(0).numbers, qint64(text ? 1 : 2));
    QCOMPARE(counts.at(0).texts, qint64(text ? 1 : 0));
    QCOMPARE(std::isfinite(read.at(0).at(1)), !nonFinite);
    if (!nonFinite)
        QCOMPARE(read.at(0).at(1), 0.0);
    // The field is named with its line, so that a refusal can say which.
    const ChannelsDataFieldPlace &named =
            nonFinite ? counts.at(0).firstNonFinite : counts.at(0).firstText;
    QCOMPARE(named.line, kind == QLatin1String("zero") ? 0ll : 3ll);
    if (named.line > 0)
        QCOMPARE(named.field, QString::fromLatin1(field));
    QCOMPARE(counts.at(1).nonFinite, qint64(0));
}

// Beyond the stated size the file is refused whole; the file is sparse, so the test writes
// nothing.
// A field is a number only as the writer writes it. One that is a number in another format
// refuses the file, naming its line and the field: read as the C locale reads it, "0,250"
// played 250 and "0,5" 0. Numbers in the file's format read exactly, however large: the reader
// gives the largest with its line, and whoever plays the file judges it.
void TestChannelData::loadReadsOnlyItsOwnNumbers_data()
{
    // refused and refusedAs add rows expecting no columns, a peak of 0 and a peak line of 0; read
    // adds rows expecting no refusal, an empty field and the given peak. The contrasting rows fix
    // the rule: "1,2,3" and "1.0,2.0" are comma-separated fields, "12,345,678.5" is a foreign
    // number, and "x,y" stays text.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("line"); // of the field refused; 0: read
    QTest::addColumn<QString>("field");
    QTest::addColumn<ChannelsDataRefusal>("refusal");
    QTest::addColumn<double>("peak");
    QTest::addColumn<qint64>("peakLine");
    const double max = std::numeric_limits<double>::max();
    const auto refusedAs = [](ChannelsDataRefusal refusal, const char *name, const char *content,
                              qint64 line, const char *field) {
        QTest::newRow(name) << QByteArray(content) << line << QString::fromUtf8(field) << refusal
                            << 0.0 << 0ll;
    };
    const auto refused = [&](const char *name, const char *content, qint64 line,
                             const char *field) {
        refusedAs(ChannelsDataRefusal::ForeignNumber, name, content, line, field);
    };
    const auto read = [](const char *name, const char *content, double peak, qint64 peakLine) {
        QTest::newRow(name) << QByteArray(content) << 0ll << QString() << ChannelsDataRefusal::None
                            << peak << peakLine;
    };
    refused("decimal comma", "value\n0,250\n0,5\n-1,000\n1\n", 2, "0,250");
    refused("decimal comma alone", "value\n1\n0,5\n", 3, "0,5");
    refused("digit groups with commas", "value\n1,000.5\n", 2, "1,000.5");
    refused("digit groups with spaces", "value\n0.5\n1 000\n", 3, "1 000");
    refused("digit groups with no-break spaces",
            "1\n1\xC2\xA0"
            "000\n",
            2,
            "1\u00a0"
            "000");
    refused("digit groups with apostrophes", "1;1'000\n", 1, "1'000");
    refused("decimal comma with exponent", "a;b\n1;2,5e-3\n", 2, "2,5e-3");
    // Fields separated by commas are told apart from a decimal comma and from digit groups.
    const auto separated = ChannelsDataRefusal::CommaSeparated;
    refusedAs(separated, "commas between the fields", "1.0,2.0\n3.0,4.0\n", 1, "1.0,2.0");
    refusedAs(separated, "commas between three fields", "1,2,3\n", 1, "1,2,3");
    refusedAs(separated, "commas after a header", "a,b\n-1.5, 2e3\n", 2, "-1.5, 2e3");
    refused("digit groups and decimals", "v\n12,345,678.5\n", 2, "12,345,678.5");
    refused("in the second column", "a;b\n1;2\n3;-4,5\n", 3, "-4,5");
    read("decimal point", "value\n0.250\n-1.5\n", -1.5, 3);
    read("exponent", "value\n0.5\n1e3\n", 1000, 3);
    read("beyond a generator", "value\n1e308\n1500\n0.5\n-1\n", 1e308, 2);
    read("largest double", "v\n1\n1.7976931348623157e308\n", max, 3);
    read("largest negative double", "v\n-1.7976931348623157e308\n", -max, 2);
    read("at a range", "v\n-10\n10\n", -10, 2);
    read("text stays text", "v\n1\nx,y\n", 1, 2);
}

void TestChannelData::loadReadsOnlyItsOwnNumbers()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, line);
    QFETCH(QString, field);
    QFETCH(ChannelsDataRefusal, refusal);
    QFETCH(double, peak);
    QFETCH(qint64, peakLine);
    QVector<ChannelsDataFieldCounts> counts;
    ChannelsDataRefusal why = ChannelsDataRefusal::None;
    ChannelsDataFieldPlace place {99, QStringLiteral("earlier")};
    QStringList names {"untouched"};
    const Columns read = loadChannelsData(write(content), &names, &counts, &why, &place);
    QCOMPARE(place.line, line);
    QCOMPARE(place.field, field);
    QCOMPARE(why, refusal);
    if (line > 0) {
        QVERIFY(read.isEmpty());
        QVERIFY(counts.isEmpty());
        QCOMPARE(names, QStringList {"untouched"});
        return;
    }
    QCOMPARE(why, ChannelsDataRefusal::None);
    QCOMPARE(counts.first().peak, peak);
    QCOMPARE(counts.first().peakLine, peakLine);
    // The peak must be one of the samples actually read, not a value derived from them.
    QVERIFY(read.first().contains(peak));
}

// Resizing the two-line file leaves it sparse, with zero bytes after the data that form one long
// last line. The refusal starts as TooLarge so that the first check shows it was overwritten with
// LineTooLong; one byte more then brings TooLarge itself.
void TestChannelData::loadRefusesBeyondTheLimit()
{
    const QString path = write("1;2\n3;4\n");
    QFile file(path);
    QVERIFY(file.resize(maxChannelsDataFileSize));
    ChannelsDataRefusal refusal = ChannelsDataRefusal::TooLarge;
    // At the bound the size alone refuses nothing: what refuses it is the one line the zeros the
    // resize left make, longer than the longest.
    QVERIFY(loadChannelsData(path, nullptr, nullptr, &refusal).isEmpty());
    QCOMPARE(refusal, ChannelsDataRefusal::LineTooLong);
    QVERIFY(file.resize(maxChannelsDataFileSize + 1));
    QVERIFY(loadChannelsData(path, nullptr, nullptr, &refusal).isEmpty());
    QCOMPARE(refusal, ChannelsDataRefusal::TooLarge);
    QFile::remove(path);
}

// Files a user may hand the importer by mistake or by malice. The reader must follow its rules
// on each without crashing or hanging, and within its bounds of columns, samples and line
// length; the expected shape is what those rules give.
void TestChannelData::hostile_data()
{
    // A columns or rows value of -1 leaves that dimension unchecked.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<ChannelsDataRefusal>("refusal");
    using R = ChannelsDataRefusal;

    // One MiB of pseudo-random bytes from a linear congruential step with a fixed seed, taking the
    // top byte of each state, so every run reads the same garbage.
    QByteArray garbage(1 << 20, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char &c : garbage) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    QTest::newRow("binary garbage") << garbage << 0 << 0 << R::FieldCount;

    // The NUL is appended on its own because a literal containing it would end at that byte.
    QByteArray nul("1;2\n");
    nul.append('\0');
    nul.append(";3\n4;5\n");
    QTest::newRow("nul byte in a field") << nul << 2 << -1 << R::None;

    // The columns are sized from the first line: beyond the bound nothing is sized at all.
    QByteArray wide = QByteArray("1").append(QByteArray(";1").repeated(999999)).append('\n');
    // wide has 1 + 999999 fields and is about 2 MB long: as the first line it exceeds the column
    // bound, and after another first line it is refused on length instead.
    QTest::newRow("first line of a million fields") << wide << 0 << 0 << R::TooManyColumns;
    // maxChannelsDataColumns - 1 semicolons give exactly maxChannelsDataColumns empty fields; two
    // such lines give that many columns of two rows.
    const QByteArray atBound = QByteArray(maxChannelsDataColumns - 1, ';').append('\n');
    QTest::newRow("first line at the column bound")
            << QByteArray(atBound).repeated(2) << maxChannelsDataColumns << 2 << R::None;
    QTest::newRow("first line one field beyond the bound")
            << QByteArray(maxChannelsDataColumns, ';').append("\n1\n") << 0 << 0
            << R::TooManyColumns;
    QTest::newRow("header one field beyond the bound")
            << QByteArray("t")
                       .append(QByteArray(";t").repeated(maxChannelsDataColumns))
                       .append("\n1\n")
            << 0 << 0 << R::TooManyColumns;
    QTest::newRow("later line of a million fields")
            << QByteArray("1;2\n").append(wide).append("3;4\n") << 0 << 0 << R::LineTooLong;

    // At exactly maxChannelsDataLineLength characters a line is accepted, so the newline does not
    // count toward the length; one character more refuses the file.
    const QByteArray longLine(maxChannelsDataLineLength + 1, '7');
    QTest::newRow("first line beyond the longest")
            << QByteArray(longLine).append('\n') << 0 << 0 << R::LineTooLong;
    QTest::newRow("first line at the longest")
            << QByteArray(maxChannelsDataLineLength, '7').append("\n8\n") << 1 << 2 << R::None;
    QTest::newRow("later line beyond the longest")
            << QByteArray("1\n").append(longLine).append("\n2\n") << 0 << 0 << R::LineTooLong;

    // Each pair line adds two samples, so maxChannelsDataSamples / 2 lines reach the bound
    // exactly, and one more pair goes past it, with or without a header.
    const QByteArray pair("0.125;-3\n");
    const QByteArray atSamples = pair.repeated(int(maxChannelsDataSamples / 2));
    QTest::newRow("samples at the bound")
            << atSamples << 2 << int(maxChannelsDataSamples / 2) << R::None;
    QTest::newRow("one row beyond the samples")
            << QByteArray(atSamples).append(pair) << 0 << 0 << R::TooManySamples;
    QTest::newRow("beyond the samples after a header")
            << QByteArray("a;b\n").append(atSamples).append(pair) << 0 << 0 << R::TooManySamples;
    // The data lines are atBound with each separator made "1;", which gives maxChannelsDataColumns
    // fields per line, the last one empty. rowsAtSamples is rounded down, so rowsAtSamples + 1 of
    // them always exceed the sample bound.
    const int rowsAtSamples = int(maxChannelsDataSamples / maxChannelsDataColumns);
    QTest::newRow("widest header, one row beyond the samples")
            << QByteArray("t")
                       .append(QByteArray(";t").repeated(maxChannelsDataColumns - 1))
                       .append('\n')
                       .append(QByteArray(atBound).replace(';', "1;").repeated(rowsAtSamples + 1))
            << 0 << 0 << R::TooManySamples;
    QTest::newRow("utf-8 bom before header")
            << QByteArray("\xEF\xBB\xBFt;u\n1;2\n") << 2 << 1 << R::None;
    QTest::newRow("utf-8 bom before data") << QByteArray("\xEF\xBB\xBF"
                                                         "1;2\n3;4\n")
                                           << 2 << 2 << R::None;
    // A lone carriage return does not end a line: "1;2\r3;4\r" splits into "1", "2\r3" and "4\r",
    // which makes three columns of one row.
    QTest::newRow("lone carriage returns") << QByteArray("1;2\r3;4\r") << 3 << 1 << R::None;
    QTest::newRow("only separators") << QByteArray(";;;\n;;;\n") << 4 << 2 << R::None;
    // The first line is empty, so nothing is read, yet nothing is refused either.
    QTest::newRow("only line breaks") << QByteArray(100000, '\n') << 0 << 0 << R::None;
    // The expected two rows count the first line as data, not as a header.
    QTest::newRow("invalid utf-8") << QByteArray("\xc3\x28;\xfd\n1;2\n") << 2 << 2 << R::None;
    // The length of 10 is given explicitly because the literal contains NUL bytes, which would end
    // a plain C-string conversion early.
    QTest::newRow("utf-16 byte-order mark") << QByteArray("\xff\xfe"
                                                          "1\0;\0"
                                                          "2\0\n\0",
                                                          10)
                                            << 2 << 1 << R::None;
}

// Beyond the refusal reason, every result must have one count per column and columns of equal
// length; rows and columns are compared only when the row gives them.
void TestChannelData::hostile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(ChannelsDataRefusal, refusal);
    const QString path = write(content);
    // Clears the fetched copy of the content, which can be megabytes, before the load runs.
    content.clear();
    QVector<ChannelsDataFieldCounts> counts;
    ChannelsDataRefusal why = ChannelsDataRefusal::None;
    QStringList names {"kept"};
    const Columns read = loadChannelsData(path, &names, &counts, &why);
    QCOMPARE(why, refusal);
    // Names come only with columns: a refused file's header reaches nobody.
    if (read.isEmpty())
        QCOMPARE(names, QStringList {"kept"});
    if (columns >= 0)
        QCOMPARE(read.size(), columns);
    QCOMPARE(counts.size(), read.size());
    for (const QVector<double> &column : read)
        QCOMPARE(column.size(), read.first().size());
    if (rows >= 0 && !read.isEmpty())
        QCOMPARE(read.first().size(), rows);
    // The file is removed at once, since several rows write large files.
    QFile::remove(path);
}

// Builds main() around a QCoreApplication without a GUI and runs every private slot of the test
// class.
QTEST_GUILESS_MAIN(TestChannelData)
#include "tst_channeldata.moc"
