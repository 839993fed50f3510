// Feeds arbitrary bytes to the LAN discovery's reply reader, as any host on
// the network may send them. It must return, never throw or crash, and what
// it reports must be what the pages can take.
#include "protocols/udpdevicereply.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

bool portOk(const QString& port)
{
    bool ok = false;
    const int n = port.toInt(&ok);
    return port.isEmpty() || (ok && n > 0 && n <= 65535);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As the discovery thread does: the text up to the first zero byte.
    QByteArray datagram(reinterpret_cast<const char*>(data), int(size));
    const int nul = datagram.indexOf('\0');
    if (nul >= 0)
        datagram.truncate(nul);
    UdpDeviceReply reply;
    if (!reply.read(datagram))
        return 0;
    if (!UdpDeviceReply::isDeviceId(reply.deviceId) || !portOk(reply.hport) || !portOk(reply.hsport)
        || !portOk(reply.wsport) || !portOk(reply.wssport))
        std::abort();
    return 0;
}
