// Shared by the upgrade tests: the scripted version answer, served packages and
// a stand-in for the desktop's opener of files.
#pragma once

#include "devicesimfixture.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace upgradetest {

// The newest-version answer of the service: code 1 with this data.
inline QJsonObject latestData(const QString& versionCode, const QString& url, const QString& notes, bool force)
{
    return QJsonObject{{"update_url", url},
                       {"version_name", "9.9"},
                       {"version_code", versionCode},
                       {"descriptions", notes},
                       {"is_force", force}};
}

inline bool answerLatest(DeviceSimFixture& sim, const QJsonObject& answer)
{
    return sim.control("upgrade/latest", answer).value("code").toInt() == 1;
}

// Writes a package of size bytes on the server; its download address, or
// empty on failure.
inline QString servePackage(DeviceSimFixture& sim, const QString& name, qint64 size)
{
    const QJsonObject reply = sim.control("upgrade/package", QJsonObject{{"name", name}, {"size", size}});
    if (reply.value("code").toInt() != 1)
        return QString();
    return sim.cloudUrl() + reply.value("data").toObject().value("path").toString();
}

inline QByteArray servedBytes(DeviceSimFixture& sim, const QString& name)
{
    QFile file(sim.rootPath() + "/upgrade/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool release(DeviceSimFixture& sim, const QString& token)
{
    return sim.control("upgrade/release", QJsonObject{{"token", token}}).value("code").toInt() == 1;
}

inline QJsonArray packageRequests(DeviceSimFixture& sim)
{
    return sim.control("upgrade/requests").value("data").toArray();
}

// Takes what the client would hand to the desktop's opener of local files.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace upgradetest
