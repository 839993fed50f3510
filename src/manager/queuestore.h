/*
 * Lets one queue template work on either direction: each specialisation gives the same static
 * names and signatures, and forwards them to the DBHelp calls for its own row type. Nothing is
 * kept here, so the connection, its thread and any open batch remain the caller's concern. A name
 * added to one specialisation is needed in the other as soon as shared template code uses it.
 */
#pragma once

#include "models/transfer/downfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "storages/dbhelp.h"
#include "transferqueue.h"

// The database operations of the download queue.
template <>
struct QueueStore<DownFileInfo> {
    using Row = DownFileInfo;
    using Batch = DBHelp::WriteBehind;
    static bool count(DBHelp& db, const QString& a, const QString& d, int& n) { return db.getDownFileTotalNum(a, d, n); }
    static bool page(DBHelp& db, int i, int n, const QString& a, const QString& d, QList<Row>& out)
    {
        return db.getDownFileList(i, n, a, d, out);
    }
    static int subCount(DBHelp& db, int fId) { return db.getDownSubFileNum(fId); }
    static qint64 subBytes(DBHelp& db, int fId) { return db.getDownSubFileBytes(fId); }
    static bool write(DBHelp& db, const Row& row, bool folderOnly) { return db.updateDownFileStatus(row, folderOnly); }
    // Returns nothing, so a caller cannot tell from this call whether the row went.
    static void remove(DBHelp& db, const Row& row) { db.deleteDownFile(row); }
    static bool readTop(DBHelp& db, int fId, Row& out)
    {
        // Read into a local row first, so out keeps its old content on failure. The id is compared
        // as well: asked for fId 7, a lookup that reports success but leaves fId 0 counts as not
        // found.
        Row r;
        if (!db.getDownFileWidthFId(fId, r) || r.fId != fId)
            return false;
        out = r;
        return true;
    }
    static void readNextTops(DBHelp& db, const QString& a, const QString& d, QList<Row>& out)
    {
        db.getTopDownFileList(a, d, out);
    }
    static void readNextSubs(DBHelp& db, const Row& folder, QList<Row>& out) { db.getTopDwonSubFileList(folder, out); }
    static void readFirstSub(DBHelp& db, const Row& folder, QList<Row>& out) { db.haspDwonSubFileList(folder, out); }
    // Changes stored rows only: copies the caller holds in memory keep their old state until it
    // updates them.
    static void allToWaiting(DBHelp& db, const QString& a, const QString& d) { db.updateDownFileStatusToStart(a, d); }
    static void allToPaused(DBHelp& db, const QString& a, const QString& d) { db.updateDownFileStatusToPause(a, d); }
    static void removeAll(DBHelp& db, const QString& a, const QString& d) { db.deleteAllDownFile(a, d); }
    static bool takeFault(DBHelp& db, QString& message) { return db.takeFault(message); }
};

// The database operations of the upload queue.
template <>
struct QueueStore<UploadFileInfo> {
    using Row = UploadFileInfo;
    using Batch = DBHelp::WriteBehind;
    static bool count(DBHelp& db, const QString& a, const QString& d, int& n)
    {
        return db.getUploadFileTotalNum(a, d, n);
    }
    static bool page(DBHelp& db, int i, int n, const QString& a, const QString& d, QList<Row>& out)
    {
        return db.getUploadFileList(i, n, a, d, out);
    }
    static int subCount(DBHelp& db, int fId) { return db.getUploadSubFileNum(fId); }
    static qint64 subBytes(DBHelp& db, int fId) { return db.getUploadSubFileBytes(fId); }
    static bool write(DBHelp& db, const Row& row, bool folderOnly)
    {
        return db.updateUploadFileStatus(row, folderOnly);
    }
    static void remove(DBHelp& db, const Row& row) { db.deleteUploadFile(row); }
    static bool readTop(DBHelp& db, int fId, Row& out)
    {
        // The same guard as for downloads: out is assigned only once the row read carries the id
        // asked for.
        Row r;
        if (!db.getUploadFileWidthFId(fId, r) || r.fId != fId)
            return false;
        out = r;
        return true;
    }
    static void readNextTops(DBHelp& db, const QString& a, const QString& d, QList<Row>& out)
    {
        db.getTopUploadFileList(a, d, out);
    }
    static void readNextSubs(DBHelp& db, const Row& folder, QList<Row>& out)
    {
        db.getTopUploadSubFileList(folder, out);
    }
    static void readFirstSub(DBHelp& db, const Row& folder, QList<Row>& out) { db.hasUploadSubFileList(folder, out); }
    static void allToWaiting(DBHelp& db, const QString& a, const QString& d)
    {
        db.updateUploadFileStatusToStart(a, d);
    }
    static void allToPaused(DBHelp& db, const QString& a, const QString& d)
    {
        db.updateUploadFileStatusToPause(a, d);
    }
    // Does not report which rows went, so whatever the caller keeps per row has to be released
    // separately.
    static void removeAll(DBHelp& db, const QString& a, const QString& d) { db.deleteAllUploadFile(a, d); }
    // The same DBHelp call as in the download store: a fault belongs to the connection, not to a
    // direction.
    static bool takeFault(DBHelp& db, QString& message) { return db.takeFault(message); }
};
