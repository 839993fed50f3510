#pragma once

#include <QtCore/QObject>

class Zandoril;

// The download queue of a session.
class QVDownloadManager : public QObject {
    Q_OBJECT
public:
    explicit QVDownloadManager(QObject* parent = nullptr);

    bool init(Zandoril* zr);
    int taskNum() const { return m_taskNum; }

private:
    Zandoril* m_zr = nullptr;
    int m_taskNum = 0;
};
