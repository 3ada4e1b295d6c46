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
