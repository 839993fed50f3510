#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// What libmpv's stream callbacks reach: a seekable, sized, read-only stream.
class StreamI {
public:
    virtual ~StreamI() = default;

    virtual bool open(const char* uri) = 0;
    // Bytes delivered, 0 at the end of the stream, -1 on failure.
    virtual qint64 read(void* buf, qint64 len) = 0;
    // The new position, or a negative value when the stream cannot go there.
    virtual qint64 seek(qint64 pos) = 0;
    virtual qint64 size() = 0;
    virtual void close() = 0;
};

// A file that bytes are written into and read back from at given offsets.
class FileI {
public:
    virtual ~FileI() = default;

    // Path of the backing file.
    virtual const QString& fName() = 0;
    virtual qint64 fwrite(const void* data, qint64 len, qint64 pos) = 0;
    virtual qint64 fread(void* buf, qint64 len, qint64 pos) = 0;
};
