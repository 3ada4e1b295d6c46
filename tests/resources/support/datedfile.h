#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// A stored file as a test puts it and reads it back, to see whether a save replaced it.

// Writes content to path dated a minute back, so that a rewrite shows in the time as well.
inline bool putDatedFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush()
            && file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                QFileDevice::FileModificationTime);
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value the store cannot read back (a hand edit, a fault).
inline const QByteArray unreadableStoredValue =
        QByteArrayLiteral("@Variant(\\0\\0\\0\\xb\\x7f\\xff\\xff\\xff)");

// What happens to a stored file between a run's restore and its close: "unreadable" gives key a
// value that cannot be read (the close moves it aside), "moved aside" is another copy's start
// moving it aside, "removed" its removal; anything else leaves it.
inline bool loseStoredFile(const QString &path, const QString &loss,
                           const QByteArray &key = QByteArrayLiteral("key"))
{
    if (loss == QLatin1String("unreadable"))
        return putDatedFile(path, "[General]\n" + key + "=" + unreadableStoredValue + "\n");
    const QString aside = path + QStringLiteral(".corrupt-20260101-000000");
    if (loss == QLatin1String("moved aside"))
        return (!QFile::exists(aside) || QFile::remove(aside)) && QFile::rename(path, aside);
    if (loss == QLatin1String("removed"))
        return QFile::remove(path);
    return true;
}
