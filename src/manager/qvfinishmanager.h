#pragma once

#include <QtCore/QObject>

class Zandoril;
class DBHelp;

// Reads the finished transfers of a session.
class QVFinishManager : public QObject {
    Q_OBJECT
public:
    explicit QVFinishManager(QObject* parent = nullptr);

    bool init(Zandoril* zr, DBHelp* db);
    // Switches to the finished transfers of share links.
    QVFinishManager* modeExtlink();
    bool isExtlinkMode() const { return m_extlink; }

private:
    Zandoril* m_zr = nullptr;
    DBHelp* m_db = nullptr;
    bool m_extlink = false;
};
