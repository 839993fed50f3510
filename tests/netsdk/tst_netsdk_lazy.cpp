// The library loads its transport, libcurl, with the first request, not when
// an instance is made or set up: the client's login page makes no request of
// its own, and libcurl's libraries are not loaded before its first frame.
// Alone in its process, so that nothing else has loaded libcurl before.

#include "libraryinprocess.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtTest>

namespace {

bool curlLoaded()
{
    return libraryInProcess("libcurl.so.4");
}

} // namespace

class TestNetsdkLazy : public QObject {
    Q_OBJECT

private slots:
    void loadsTheTransportWithTheFirstRequest();
};

void TestNetsdkLazy::loadsTheTransportWithTheFirstRequest()
{
    QVERIFY(!curlLoaded());
    sdk::plugins::zandoril_network_sdk net;
    sdk::cores::zandoril::zandoril_channel_option option;
    // Nothing listens on the discard port: the call is sent and not answered.
    option.app_url = "http://127.0.0.1:9";
    option.app_id = "lazy";
    option.app_key = "lazy-key";
    QCOMPARE(net.init(option), 0);
    QVERIFY(!curlLoaded());

    sdk::cores::protocol::response resp;
    QVERIFY(!net.http_req("{}", "ping", "", "", "/api/v2/oauth/ping", 5, &resp));
    QVERIFY(curlLoaded());
    // A request that went out and found no server, not one that had no transport.
    QCOMPARE(resp.code, -1);
    QVERIFY2(resp.info.find("no transport") == std::string::npos, resp.info.c_str());
}

QTEST_GUILESS_MAIN(TestNetsdkLazy)
#include "tst_netsdk_lazy.moc"
