#pragma once

#include "models/transfer/downfileinfo.h"

#include <netsdk/types.h>

#include <QtCore/QString>

// What the queue's download task and the single-file fetcher do alike: ask the
// library for a row's file, and move the finished temporary file to a free
// local name.
namespace DownloadFile {

// The library's record for the row's file written to localPath from offset:
// by id for device and share-link files, by address for outside storages.
sdk::cores::model::down_file_info record(const DownFileInfo& row, const QString& localPath, qint64 offset);

// A temporary file's bytes are kept only together with the validator of the
// remote version they belong to, in a small file beside it.
QString validatorPath(const QString& temp);
// The validator kept for temp; "" when there is none (or none usable).
// present, when given, tells whether a side file could be read at all.
QString readValidator(const QString& temp, bool* present = nullptr);
// Keeps validator for temp ("" removes what was kept). Safe on any thread.
void keepValidator(const QString& temp, const QString& validator);
// Removes temp and what is kept beside it.
void removeTemp(const QString& temp);
// The device's MD5 a validator names ("" when it names none).
QString md5Of(const QString& validator);
// Whether text is an MD5 as the device writes one (32 hexadecimal digits).
bool isMd5(const QString& text);

// Moves temp to the first free name of the row in folder (name, name(1), ...);
// a name taken meanwhile moves on to the next. out receives the path.
bool moveToFreeName(const DownFileInfo& row, const QString& temp, const QString& folder, QString& out);

} // namespace DownloadFile
