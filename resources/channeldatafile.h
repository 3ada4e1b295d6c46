#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Sampled channels as semicolon-separated columns of a text file, with an optional header line
// of column names. Column j of the file is channel j + 1.

// Whether an export may put a new file at path: nothing there, or a plain file (a link is
// followed). A device, a FIFO or a folder chosen in a file dialog is never replaced by a file.
bool exportMayReplace(const QString &path);

// Writes the columns with a header line; false when there are no columns or any write fails.
// The file is replaced only when everything was written, so a failed export keeps the old file.
bool saveChannelsData(const QString &fileName, const QVector<QVector<double>> &columns);

// The largest file the reader takes: 64 MiB. A larger file, or a reading that goes beyond it
// (a file still growing), is refused as a whole.
constexpr qint64 maxChannelsDataFileSize = qint64(64) * 1024 * 1024;

// The most columns a file may have. A generator plays two signals and an oscilloscope export
// holds a few channels; a thousand is far beyond any file a person picks signals from, and the
// columns are sized before a sample is read, so the first line must not decide their number
// without a bound.
constexpr int maxChannelsDataColumns = 1024;

// The most samples, all columns together, a file may hold: 4 Mi samples, 32 MiB in memory.
// That keeps a read on the calling thread under a second and still takes a whole oscilloscope
// frame (three channels of 1,024,000 points) back in.
constexpr qint64 maxChannelsDataSamples = qint64(4) * 1024 * 1024;

// The longest line the reader takes, in characters: room for every column with a long name or
// number. A longer line refuses the file.
constexpr int maxChannelsDataLineLength = maxChannelsDataColumns * 256;

// Why a file gave no columns although it could be opened, so that a caller can tell a file
// beyond the reader's bounds from one in another format.
enum class ChannelsDataRefusal {
    None, // read, or nothing to read (no file, a blank first line)
    TooLarge, // larger than maxChannelsDataFileSize, or grew beyond it while read
    TooManyColumns, // the first line holds more than maxChannelsDataColumns fields
    TooManySamples, // more than maxChannelsDataSamples samples
    LineTooLong, // a line is longer than maxChannelsDataLineLength
    ForeignNumber, // a field is a number written in another format: a decimal comma, or digits
                   // grouped by commas, spaces or apostrophes ("0,5", "1,000", "1 000")
    CommaSeparated, // a field is numbers separated by commas ("1.0,2.0"), not by ";"
    FieldCount, // a line has another number of fields than the first, and data follows it
};

// A field of a file: its line in the file, counted from 1 with the header line, and the field
// as written. Line 0: none.
struct ChannelsDataFieldPlace
{
    qint64 line = 0;
    QString field;
};

// What the reader made of the sample fields of one column. A field that does not convert reads
// as 0.0, so the column alone cannot tell a signal of zeros from one in another format; these
// counts can. Empty fields are neither numbers nor texts: the writer leaves them under short
// columns.
struct ChannelsDataFieldCounts
{
    qint64 numbers = 0; // fields that converted, NaN and infinities included, or spell a number
    qint64 texts = 0; // fields with text that did not convert
    // Fields that converted to NaN or an infinity, read "∞", or spell what does not convert:
    // "-nan", "Infinity", or a decimal beyond a double's range such as 1e309 (these read as NaN).
    // A decimal too small for a double, such as 1e-400, is a number: it reads as 0.
    qint64 nonFinite = 0;
    // The first of the texts and the first of the non-finite fields, so that a refusal of the
    // column can name them.
    ChannelsDataFieldPlace firstText;
    ChannelsDataFieldPlace firstNonFinite;
    // The finite sample of the largest magnitude and the line it was first met on (counted from
    // 1 with the header line); 0 and 0 for a column without numbers. Whoever plays the column
    // holds it against what it can put out.
    double peak = 0.0;
    qint64 peakLine = 0;
};

// Reads the columns back. A field is a number only as the writer writes it: a decimal point, no
// digit groups, an optional exponent (the C locale's format); a field that is a number in
// another format refuses the file (ForeignNumber; *place, when not null, names the field, as it
// names the line for every refusal of one line), since
// read as text it would play 0 and read with its groups it would play another number. A first
// line with a field that holds a letter and is no number ("1e-05", "nan" and "inf" are numbers)
// is a header: its fields go to *names
// (when names is not null, and only with columns: a refused file leaves *names as it was) and
// it gives no samples. A line whose field count differs from the first line's refuses the file
// (FieldCount) unless it and every line after it are blank: a reading that stopped there would
// play part of the file without a word. A blank line (white space at most) is never a sample,
// whatever the column count: at the end it is harmless, with data after it it refuses the file
// as FieldCount, naming its line. A field of numbers separated by commas refuses it as
// CommaSeparated rather than ForeignNumber. Empty result when the file cannot be read, is not a
// regular file (a device or a pipe never ends), or its first line is blank, and when it is
// beyond one of the bounds above; *refusal (when not null) then says which. *counts (when
// counts is not null) receives what became of the fields of the lines that gave samples, one
// entry per column; none for an empty result.
QVector<QVector<double>> loadChannelsData(const QString &fileName, QStringList *names = nullptr,
                                          QVector<ChannelsDataFieldCounts> *counts = nullptr,
                                          ChannelsDataRefusal *refusal = nullptr,
                                          ChannelsDataFieldPlace *place = nullptr);
