// Shared by the upgrade tests and the upgrade road: the scripted version
// answer, served packages, and the desktop's opener of files (taken over in
// this process, or none at all, or a recording one on PATH).
#pragma once

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QTemporaryDir>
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

// The opener the platform finds for a local file is a program on PATH
// ("xdg-open" first). While this lives, PATH names only a folder of its own:
// nothing opens any file until install() puts there an "xdg-open" that writes
// each address it is given to a record.
class DesktopLauncher {
public:
    DesktopLauncher()
        : m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~DesktopLauncher() { qputenv("PATH", m_path); }
    DesktopLauncher(const DesktopLauncher&) = delete;
    DesktopLauncher& operator=(const DesktopLauncher&) = delete;

    bool install()
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        const QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record()) + "'\n";
        return script.open(QIODevice::WriteOnly) && script.write(text) == text.size()
               && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The addresses given to the installed opener, oldest first.
    QStringList opened() const
    {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString record() const { return m_dir.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace upgradetest
