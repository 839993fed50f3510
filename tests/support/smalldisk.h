#pragma once

// A small disk of its own (tmpfs, owner only) at path, where this process may
// mount one (the tests run as root on CI; elsewhere mounted() is false and
// the test skips or stands in for it); unmounted again when it goes, and the
// folder removed when it made it.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

class SmallDisk {
public:
    SmallDisk(const QString& path, int mebibytes)
        : m_path(path)
        , m_made(!QFileInfo::exists(path))
    {
        QDir().mkpath(path);
        m_mounted =
            mount({"-t", "tmpfs", "-o", QStringLiteral("size=%1m,mode=0700").arg(mebibytes), "tmpfs", path});
    }
    ~SmallDisk()
    {
        // Let go lazily: the client holds its folders open for the life of
        // the process, one on this disk among them.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
        if (m_made)
            QDir(m_path).removeRecursively();
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    bool grow(int mebibytes) { return mount({"-o", QStringLiteral("remount,size=%1m").arg(mebibytes), m_path}); }

private:
    static bool mount(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), args);
        return p.waitForFinished(kWaitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static constexpr int kWaitMs = 20000;
    QString m_path;
    bool m_made = false;
    bool m_mounted = false;
};
