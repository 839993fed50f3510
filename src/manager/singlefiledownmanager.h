#pragma once

#include <QtCore/QObject>

class Zandoril;

// Downloads one file at a time for opening or previewing it.
class SingleFileDownManager : public QObject {
    Q_OBJECT
public:
    explicit SingleFileDownManager(QObject* parent = nullptr);

    bool init(Zandoril* zr);

private:
    Zandoril* m_zr = nullptr;
};
