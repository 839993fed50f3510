#include "networkshare.h"

NetworkShare::NetworkShare(int kind)
    : m_kind(kind)
{
}

void NetworkShare::set(int kind, const QString& shareId, const QString& code)
{
    m_kind = kind;
    m_shareId = shareId;
    m_code = code;
}

NetworkShare NetworkShare::extlink(const QString& shareId, const QString& code)
{
    NetworkShare share;
    share.set(1, shareId, code);
    return share;
}
