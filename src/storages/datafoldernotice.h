#pragma once

#include "utils/utils.h"

#include <QtCore/QObject>
#include <QtCore/QTranslator>

#include <memory>

class QQmlApplicationEngine;

// Says in a window that the application-data folder cannot be the client's
// own: which folder, why, and what to do. It speaks the system's language:
// the user's own choice is kept in that very folder, which is not read. The
// window closes when the user dismisses it (Quit, Escape, the window's close
// button); the event loop then ends with it.
class DataFolderNotice : public QObject {
    Q_OBJECT
public:
    explicit DataFolderNotice(const Utils::DataFolderCheck& check, QObject* parent = nullptr);
    ~DataFolderNotice() override;

    // False when the window could not be made (nothing shows then).
    bool show();
    // The words the window shows (title, why, what to do), as they read.
    QStringList words() const;

private:
    Utils::DataFolderCheck m_check;
    QTranslator m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
