#pragma once

#include "models/transfer/finishfileinfo.h"

#include <QtCore/QMap>
#include <QtCore/QString>

// The child's "log" mode: commits rows through the download queue's DBHelp
// until the write-ahead log's start-over reaches the step named dieAt, and
// kills the process there (SIGKILL). It prints "COMMITTED <id>" after each
// commit (the finished row of that file id), "STEP <name>" right before it
// dies, and "NEVER" (status 6) when the step never came.
//   keys: db, dieAt (copySynced voided voidSynced headerSpared headerPutBack),
//         reader=1: a reader keeps the log from starting over after the copy
//         squeeze=1: another connection commits while a whole copy is between
//                    its file's sync and its header's voiding (file id -1,
//                    "SQUEEZED"); dies at the step after that
int runLogCut(const QMap<QString, QString>& kv);

// A finished row of about a page.
inline FinishFileInfo pageRow(qint64 fileId)
{
    FinishFileInfo row;
    row.fileId = fileId;
    row.fileName = QStringLiteral("f%1").arg(fileId);
    row.filePath = QString(3400, QLatin1Char('p')) + row.fileName;
    return row;
}
