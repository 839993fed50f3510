/*
 * Builds share targets by value: the link factory goes through the general one, which stores id
 * and code unchecked.
 */
#include "networkshare.h"

NetworkShare::NetworkShare(int kind)
    : m_kind(kind)
{
}

NetworkShare NetworkShare::set(int kind, const QString& shareId, const QString& code)
{
    NetworkShare share(kind);
    share.m_shareId = shareId;
    share.m_code = code;
    return share;
}

NetworkShare NetworkShare::extlink(const QString& shareId, const QString& code)
{
    return set(1, shareId, code);
}
