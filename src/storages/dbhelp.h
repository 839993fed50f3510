#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "models/extlink/extlink.h"
#include "models/extlink/extlinks.h"
#include "models/transfer/downfileinfo.h"
#include "models/transfer/finishfileinfo.h"
#include "models/transfer/uploadfileinfo.h"

class QSqlQuery;

// The local database: transfer queues, finished transfers and opened share
// links, one SQLite file shared by every accessor of the process.
//
// Every object has a base connection name by mode ("db", "up", "down"), but
// SQLite connections may only be used on the thread that opened them, so each
// object opens one connection per calling thread, named uniquely after the
// object and the thread, on first use from that thread. The object removes its
// connections when it is destroyed.
class DBHelp : public QObject {
    Q_OBJECT
public:
    explicit DBHelp(QObject* parent = nullptr);
    // mode < 1: "db", creates tables and migrates; 2: "down"; 1 or > 2: "up".
    explicit DBHelp(int mode, QObject* parent = nullptr);
    // As above on the given file instead of the default one.
    DBHelp(int mode, const QString& filePath, QObject* parent = nullptr);
    ~DBHelp() override;

    // The file every object made without an explicit path uses: the
    // application-data folder + "quorvella.db", unless overridden here (an
    // empty path restores the default).
    static void setDefaultFilePath(const QString& filePath);
    static QString defaultFilePath();

    QString filePath() const { return m_path; }
    QString connectionBaseName() const { return m_name; }

    bool isInitDB() const { return m_isInit; }
    bool init();
    bool init2(const QString& name);
    bool createTable();
    void updateDBStruct();
    bool ifTableColExist(const QString& table, const QString& column);

private:
    // The calling thread's connection of this object, opened on first use.
    QSqlDatabase database();
    bool openOnThisThread(QSqlDatabase& db);

    QString m_name;
    QString m_path;
    quint64 m_serial = 0;
    bool m_isInit = false;
    QMutex m_connMutex;
    QHash<quint64, QString> m_connections;   // thread serial -> connection name
};
