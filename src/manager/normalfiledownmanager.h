#pragma once

#include <QtCore/QObject>

class Zandoril;

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
} // namespace sdk

// Fetches head images, one at a time.
class NormalFileDownManager : public QObject {
    Q_OBJECT
public:
    explicit NormalFileDownManager(QObject* parent = nullptr);

    bool init(Zandoril* zr);

private:
    Zandoril* m_zr = nullptr;
    sdk::plugins::zandoril_network_sdk* m_sdk = nullptr;
};
