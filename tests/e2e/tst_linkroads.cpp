// A received share link the client cannot keep, in the client's real main
// window (qrc:/main.qml with the application object) against the test device
// server, driven by clicks and keys: the Home tab's share links, Add, an
// address typed and OK while the client's database refuses new links. The
// link shows in the list, and the window says it is open now but will be gone
// at the next start: in English, then in Chinese after a switch in Settings.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_links_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "linktablerefusal.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

const QString kAddress = QStringLiteral("https://s.quorvella.net/share?shareId=");

} // namespace

class TestLinkRoads : public RoadTest {
    Q_OBJECT
public:
    TestLinkRoads()
        : RoadTest(QStringLiteral("e2e_links_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { endRoad(); }
    void cleanup() { stepEnded(); }

    void signIn();
    void unkeptLinkSaysSo();
    void switchToChinese();
    void unkeptLinkSaysSoInChinese();

private:
    // A link of the device's own to its folder at path, titled title: its share id.
    QString shareLink(const QString& path, const QString& title);
    // Home > Share links > Add, the link's address typed and OK while the
    // table refuses it: the first toast after the OK, once the link is listed.
    QString addUnkept(const QString& shareId, const QString& title);

    QString m_tripId;
    QString m_recipesId;
};

void TestLinkRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(QDir(m_sim.deviceRoot(0)).mkpath(QStringLiteral("Recipes")));
    m_tripId = shareLink(QStringLiteral("/Documents"), QStringLiteral("Trip notes"));
    m_recipesId = shareLink(QStringLiteral("/Recipes"), QStringLiteral("Recipes"));
    QVERIFY(!m_tripId.isEmpty() && !m_recipesId.isEmpty());
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

QString TestLinkRoads::shareLink(const QString& path, const QString& title)
{
    const QJsonObject link =
        m_sim.control("sharelink/create", {{"deviceId", m_sim.deviceId(0)}, {"path", path}, {"title", title}});
    if (link.value("code").toInt() != 1)
        qWarning() << QJsonDocument(link).toJson();
    return link.value("data").toObject().value("shareId").toString();
}

void TestLinkRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
}

QString TestLinkRoads::addUnkept(const QString& shareId, const QString& title)
{
    WindowUser& u = user();
    if (!u.click(u.awaitNamed("homeButton")) || !u.click(u.awaitNamed("extlinkEntry"))
        || !u.click(u.awaitNamed("addButton")))
        return QStringLiteral("(no add dialog)");
    QQuickItem* address = u.awaitNamed("urlArea");
    if (!address || !u.type(address, kAddress + shareId))
        return QStringLiteral("(no address typed)");
    QObject* add = m_client->find("addExtlinkAlert");
    LinkTableRefusal refusal(m_data.filePath(QStringLiteral("quorvella.db")));
    if (!add || !refusal.isOn())
        return QStringLiteral("(no refusal)");
    const QString said = m_client->toasts->firstAfter(
        [&] { return u.click(add->property("okButton").value<QQuickItem*>()); });
    if (!u.await([&] { return u.withText(title); }))
        return QStringLiteral("(not listed) ") + said;
    return said;
}

// The link is listed and opens in this run; the window says it is not kept.
void TestLinkRoads::unkeptLinkSaysSo()
{
    const QString said = addUnkept(m_tripId, QStringLiteral("Trip notes"));
    shot("unkept");
    QCOMPARE(said, QStringLiteral("error: This share link is open now, but it could not be saved and will be gone "
                                  "the next time Quorvella starts. Add it again then."));
}

void TestLinkRoads::switchToChinese()
{
    QVERIFY(m_client->switchLanguage("languageChinese", QStringLiteral("zh_CN")));
}

void TestLinkRoads::unkeptLinkSaysSoInChinese()
{
    const QString said = addUnkept(m_recipesId, QStringLiteral("Recipes"));
    shot("unkept_zh");
    QCOMPARE(said, QStringLiteral("error: ")
                       + QString::fromUtf8("此外链现已打开，但未能保存，下次启动 Quorvella 后将不在列表中。届时请重新添加。"));
}

QTEST_MAIN(TestLinkRoads)
#include "tst_linkroads.moc"
