// A tiny program around the single-instance guard for the multi-process tests.
// It prints what it became and what it receives, one line each:
//   "name <block name>", then "primary" or "secondary <instance id> <sent 0|1>",
//   and in the primary "message <instance id> <bytes>" and "started".
// A secondary sends its command line joined by spaces, like the client does.
// Environment: ZR_HELPER_FAST_CLOCK makes each clock reading one second later
// than the last; ZR_HELPER_EMPTY_MESSAGE sends an empty message instead.
#include "storages/singleapp/singleapplication.h"
#include "storages/singleapp/singleapplicationprivate.h"

#include <cstdio>

namespace {

qint64 fastClock()
{
    static qint64 now = 0;
    now += 1000;
    return now;
}

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("zandoril"));
    if (qEnvironmentVariableIsSet("ZR_HELPER_FAST_CLOCK"))
        SingleApplication::setClock(&fastClock);

    SingleApplication app(argc, argv, true, SingleApplication::ScopeUser, 1000);
    say("name " + SingleApplicationPrivate::blockServerNameFor(SingleApplication::ScopeUser, QStringList()).toLatin1());

    if (app.isSecondary()) {
        const QByteArray message = qEnvironmentVariableIsSet("ZR_HELPER_EMPTY_MESSAGE")
                                       ? QByteArray()
                                       : QCoreApplication::arguments().join(QLatin1Char(' ')).toUtf8();
        const bool sent = app.sendMessage(message, 3000);
        say("secondary " + QByteArray::number(app.instanceId()) + " " + QByteArray::number(sent ? 1 : 0));
        return 0;
    }

    say("primary");
    QObject::connect(&app, &SingleApplication::instanceStarted, [] { say("started"); });
    QObject::connect(&app, &SingleApplication::receivedMessage, [&app](quint32 id, const QByteArray& message) {
        say("message " + QByteArray::number(id) + " " + message);
        if (message.endsWith(" quit"))
            app.quit();
    });
    return app.exec();
}
