#include "resources/channeldatafile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr QChar kSeparator = QLatin1Char(';');

// Any letter marks a header line; the Latin range deliberately spans "[" to "`" as well.
const QRegularExpression &headerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("([A-zА-я])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// "∞" does not convert, yet it plainly stands for an infinity rather than for text.
bool isInfinitySign(const QStringRef &field)
{
    const bool signedField =
            field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('+'));
    return (signedField ? field.mid(1) : field) == QStringLiteral("∞");
}

// Spellings the C locale does not convert although they name a number: a NaN with a sign (what
// the C library prints for a negative one), the long name of an infinity, and decimals beyond
// the range of a double (1e309, -1e309, 1e-400). Read as text they would play 0 V.
const QRegularExpression &unconvertedNumberPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral("^[+-]?(nan|inf|infinity|(\\d+\\.?\\d*|\\.\\d+)(e[+-]?\\d+)?)$"),
            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Whether a decimal the C locale could not convert lies below the smallest double rather than
// beyond the largest: written as 0.d × 10^p with d its digits from the first significant one,
// p is not positive. Such a number is 0 as near as a double comes; one of all zeros is 0 too.
bool isBelowTheSmallest(const QString &decimal)
{
    int i = decimal.startsWith(QLatin1Char('-')) || decimal.startsWith(QLatin1Char('+')) ? 1 : 0;
    qint64 power = 0;
    bool significant = false;
    bool fraction = false;
    for (; i < decimal.size(); ++i) {
        const QChar c = decimal.at(i);
        if (c == QLatin1Char('.')) {
            fraction = true;
        } else if (c.isDigit()) {
            if (c != QLatin1Char('0'))
                significant = true;
            if (significant && !fraction)
                ++power;
            else if (!significant && fraction)
                --power;
        } else {
            break; // the exponent
        }
    }
    if (!significant)
        return true;
    qint64 exponent = 0;
    if (i < decimal.size()) {
        const QStringRef digits = decimal.midRef(i + 1);
        const bool negative = digits.startsWith(QLatin1Char('-'));
        const QStringRef magnitude =
                negative || digits.startsWith(QLatin1Char('+')) ? digits.mid(1) : digits;
        // Beyond any double either way once it has more than a few digits.
        exponent = magnitude.size() > 6 ? 1000000 : magnitude.toLongLong();
        if (negative)
            exponent = -exponent;
    }
    return power + exponent <= 0;
}

// The spaces locales group digits with: plain, no-break, narrow no-break and thin.
bool isGroupSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00a0) || c == QChar(0x202f) || c == QChar(0x2009);
}

// A number as another locale writes it: digits with a decimal comma, or grouped by commas,
// apostrophes or spaces (of any width), with an optional sign and exponent. The C locale reads
// "0,250" as 250 and "1 000" not at all; neither is what its writer meant.
bool isForeignNumber(const QStringRef &field)
{
    const QStringRef trimmed = field.trimmed();
    bool digit = false;
    bool mark = false;
    int i = trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+')) ? 1 : 0;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c == QLatin1Char(',') || c == QLatin1Char('\'') || isGroupSpace(c))
            mark = true;
        else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digit)
            break;
        else if (c != QLatin1Char('.'))
            return false;
    }
    if (!digit || !mark)
        return false;
    if (i == trimmed.size())
        return true;
    // An exponent: a sign at most, then digits only.
    int j = i + 1;
    if (j < trimmed.size()
        && (trimmed.at(j) == QLatin1Char('-') || trimmed.at(j) == QLatin1Char('+')))
        ++j;
    if (j == trimmed.size())
        return false;
    for (; j < trimmed.size(); ++j)
        if (trimmed.at(j) < QLatin1Char('0') || trimmed.at(j) > QLatin1Char('9'))
            return false;
    return true;
}

// The C locale, taking no digit groups: "1,000" is no number in the writer's format.
const QLocale &fileLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

// Numbers separated by commas, as files of comma-separated values hold them: "1.0,2.0" or
// "1,2,3". Neither a decimal comma ("0,5": one comma and no point) nor digits grouped by commas
// ("1,000.5": three digits after each comma, a point only after the last group).
bool isCommaSeparated(const QStringRef &field)
{
    const QStringRef trimmed = field.trimmed();
    const QVector<QStringRef> parts = trimmed.split(QLatin1Char(','));
    if (parts.size() < 2)
        return false;
    for (const QStringRef &part : parts) {
        bool ok = false;
        fileLocale().toDouble(part.trimmed(), &ok);
        if (!ok)
            return false;
    }
    if (parts.size() == 2 && !trimmed.contains(QLatin1Char('.')))
        return false;
    static const QRegularExpression grouped(
            QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?([eE][+-]?\\d+)?$"));
    return !grouped.match(trimmed).hasMatch();
}

void note(ChannelsDataFieldPlace &first, qint64 line, const QStringRef &field)
{
    if (first.line == 0)
        first = {line, field.toString()};
}

// The field's value when it is a number in the file's format, NaN for the spellings the C locale
// does not convert.
std::optional<double> numberIn(const QStringRef &field)
{
    bool ok = false;
    const double value = fileLocale().toDouble(field, &ok);
    if (ok)
        return value;
    const QString spelled = field.trimmed().toString();
    if (!unconvertedNumberPattern().match(spelled).hasMatch())
        return std::nullopt;
    return !spelled.back().isLetter() && isBelowTheSmallest(spelled)
            ? 0.0
            : std::numeric_limits<double>::quiet_NaN();
}

// A header names its columns: some field holds a letter and is no number. "1e-05", "nan" and
// "inf" hold letters, yet a first line of them is a line of samples like any other.
bool isHeader(const QVector<QStringRef> &fields)
{
    return std::any_of(fields.cbegin(), fields.cend(), [](const QStringRef &field) {
        return headerPattern().match(field).hasMatch() && !numberIn(field);
    });
}

double toSample(const QStringRef &field, qint64 line, ChannelsDataFieldCounts &counts)
{
    if (const std::optional<double> number = numberIn(field)) {
        const double value = *number;
        ++counts.numbers;
        if (!std::isfinite(value)) {
            ++counts.nonFinite;
            note(counts.firstNonFinite, line, field);
        } else if (counts.peakLine == 0 || std::abs(value) > std::abs(counts.peak)) {
            counts.peak = value;
            counts.peakLine = line;
        }
        return value;
    }
    if (isInfinitySign(field)) {
        ++counts.nonFinite;
        note(counts.firstNonFinite, line, field);
    } else if (!field.isEmpty()) {
        ++counts.texts;
        note(counts.firstText, line, field);
    }
    return 0.0;
}

// The refusal of a field in another number format, or none.
ChannelsDataRefusal foreignField(const QStringRef &field)
{
    if (!isForeignNumber(field))
        return ChannelsDataRefusal::None;
    return isCommaSeparated(field) ? ChannelsDataRefusal::CommaSeparated
                                   : ChannelsDataRefusal::ForeignNumber;
}

// None, or the refusal of the first field in another number format, which *place then names.
ChannelsDataRefusal appendSamples(QVector<QVector<double>> &columns,
                                  const QVector<QStringRef> &fields, qint64 line,
                                  QVector<ChannelsDataFieldCounts> &counts,
                                  ChannelsDataFieldPlace &place)
{
    for (const QStringRef &field : fields) {
        const ChannelsDataRefusal refusal = foreignField(field);
        if (refusal != ChannelsDataRefusal::None) {
            place = {line, field.toString()};
            return refusal;
        }
    }
    for (int j = 0; j < fields.size(); ++j)
        columns[j].append(toSample(fields.at(j), line, counts[j]));
    return ChannelsDataRefusal::None;
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

} // namespace

bool exportMayReplace(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

bool saveChannelsData(const QString &fileName, const QVector<QVector<double>> &columns)
{
    if (columns.isEmpty() || !exportMayReplace(fileName))
        return false;

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QTextStream out(&file);
    const QString word = QCoreApplication::translate("common", "channel");
    out << word << " 1";
    int rows = columns.first().size();
    for (int k = 2; k <= columns.size(); ++k) {
        out << ';' << word << QStringLiteral(" %1").arg(k);
        rows = std::max(rows, columns.at(k - 1).size());
    }
    out << '\n';

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out << ';';
            if (r < columns.at(c).size())
                out << columns.at(c).at(r);
        }
        out << '\n';
        if (out.status() != QTextStream::Ok)
            return false; // QSaveFile discards the partial copy
    }

    out.flush();
    if (out.status() != QTextStream::Ok)
        return false;
    return file.commit();
}

QVector<QVector<double>> loadChannelsData(const QString &fileName, QStringList *names,
                                          QVector<ChannelsDataFieldCounts> *counts,
                                          ChannelsDataRefusal *refusal,
                                          ChannelsDataFieldPlace *place)
{
    ChannelsDataFieldPlace localPlace;
    ChannelsDataFieldPlace &where = place ? *place : localPlace;
    where = ChannelsDataFieldPlace();
    QVector<ChannelsDataFieldCounts> localCounts;
    QVector<ChannelsDataFieldCounts> &found = counts ? *counts : localCounts;
    ChannelsDataRefusal localRefusal = ChannelsDataRefusal::None;
    ChannelsDataRefusal &why = refusal ? *refusal : localRefusal;
    found.clear();
    why = ChannelsDataRefusal::None;
    const auto refuse = [&](ChannelsDataRefusal reason) {
        found.clear();
        why = reason;
        return QVector<QVector<double>>();
    };
    if (fileName.isEmpty())
        return {};
    const QFileInfo info(fileName);
    if (!info.isFile())
        return {};
    if (info.size() > maxChannelsDataFileSize)
        return refuse(ChannelsDataRefusal::TooLarge);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};

    // readLine strips "\n" and "\r\n" alike, so files made on Windows read as their Unix twins.
    // Characters are counted against the limit as well: the file may grow while it is read. One
    // character beyond the longest line tells a line that was cut from one that fits.
    QTextStream in(&file);
    const QString first = in.readLine(maxChannelsDataLineLength + 1);
    if (first.isEmpty())
        return {};
    // The columns are sized from the first line: its fields are counted before it is split.
    if (first.count(kSeparator) >= maxChannelsDataColumns)
        return refuse(ChannelsDataRefusal::TooManyColumns);
    if (first.size() > maxChannelsDataLineLength)
        return refuse(ChannelsDataRefusal::LineTooLong);
    // A line of white space is as empty as one without a character.
    if (isBlank(first))
        return {};
    qint64 read = first.size() + 1;

    const QVector<QStringRef> firstFields = first.splitRef(kSeparator, Qt::KeepEmptyParts);
    const int columnCount = firstFields.size();
    QVector<QVector<double>> columns(columnCount);
    found.resize(columnCount);
    qint64 samples = 0;

    // Names are handed over only with the columns: a file refused further down gives none.
    const bool header = isHeader(firstFields);
    qint64 lineNumber = 1;
    if (!header) {
        const ChannelsDataRefusal foreign =
                appendSamples(columns, firstFields, lineNumber, found, where);
        if (foreign != ChannelsDataRefusal::None)
            return refuse(foreign);
        samples += columnCount;
    }

    // The first of the blank lines read since the last samples; data after it refuses the file.
    qint64 blank = 0;
    QString line;
    while (in.readLineInto(&line, maxChannelsDataLineLength + 1)) {
        ++lineNumber;
        // Each line counted with its line break, which the last one may lack.
        read += line.size() + 1;
        if (read > maxChannelsDataFileSize + 1)
            return refuse(ChannelsDataRefusal::TooLarge);
        // Counted before splitting: a hostile line of a million fields builds no million
        // references.
        if (line.size() > maxChannelsDataLineLength) {
            where = {lineNumber, QString()};
            return refuse(ChannelsDataRefusal::LineTooLong);
        }
        // A blank line is never a sample, not even in a file of one column, where it splits into
        // as many fields as the first line: harmless at the end, it refuses the file when data
        // follows it, as a line of another width does.
        if (isBlank(line)) {
            if (blank == 0)
                blank = lineNumber;
            continue;
        }
        if (blank > 0 || line.count(kSeparator) + 1 != columnCount) {
            where = {blank > 0 ? blank : lineNumber, QString()};
            return refuse(ChannelsDataRefusal::FieldCount);
        }
        samples += columnCount;
        if (samples > maxChannelsDataSamples)
            return refuse(ChannelsDataRefusal::TooManySamples);
        const ChannelsDataRefusal foreign = appendSamples(
                columns, line.splitRef(kSeparator, Qt::KeepEmptyParts), lineNumber, found, where);
        if (foreign != ChannelsDataRefusal::None)
            return refuse(foreign);
    }
    if (header && names) {
        names->clear();
        for (const QStringRef &field : firstFields)
            names->append(field.toString());
    }
    return columns;
}
