#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <unistd.h>

// What one call writes to a standard stream, caught in a file: the lines a user would read.
inline QByteArray streamOf(FILE *stream, const std::function<void()> &call)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stream.txt"));
    const int fd = fileno(stream);
    std::fflush(stream);
    const int saved = dup(fd);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file)
        return {};
    dup2(fileno(file), fd);
    call();
    std::fflush(stream);
    dup2(saved, fd);
    close(saved);
    std::fclose(file);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return {};
    return written.readAll();
}

inline QByteArray standardErrorOf(const std::function<void()> &call)
{
    return streamOf(stderr, call);
}

// The lines of driver failures.
inline QByteArray standardOutputOf(const std::function<void()> &call)
{
    return streamOf(stdout, call);
}
