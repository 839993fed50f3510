#pragma once

#include <QtCore/QObject>

// The client upgrader, published to QML as zrUpgrader.
class ZandorilUpgrade : public QObject {
    Q_OBJECT
public:
    explicit ZandorilUpgrade(QObject* parent = nullptr);
};
