#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

// Hands a file, a folder or a web address to the desktop's own applications.
// Where nothing on this computer takes it, the caller gets the words that say
// so and where the file is: a click that quietly does nothing leaves the user
// guessing. Each call returns an empty text once the desktop took it.
// (QML: DesktopOpener, for links.)
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    explicit DesktopOpener(QObject* parent = nullptr);

    static QString openFile(const QString& path);
    static QString showFolder(const QString& path);
    static QString openAddress(const QUrl& url);

    // A web address, as a link gives it.
    Q_INVOKABLE QString open(const QString& address);
};
