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

// Moves temp to the first free name of the row in folder (name, name(1), ...);
// a name taken meanwhile moves on to the next. out receives the path.
bool moveToFreeName(const DownFileInfo& row, const QString& temp, const QString& folder, QString& out);

} // namespace DownloadFile
