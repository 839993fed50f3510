// A tiny program around the single-instance guard for the multi-process tests.
// It prints what it became and what it receives, one line each:
//   "name <block name>", then "primary" or "secondary <instance id> <sent 0|1>",
//   and in the primary "message <instance id> <bytes>" and "started".
// A secondary sends its command line joined by spaces, like the client does; a
// message ending in " quit" ends the primary through its normal road, as does
// SIGTERM or SIGINT.
// Environment: ZR_HELPER_FAST_CLOCK makes each clock reading one second later
// than the last; ZR_HELPER_EMPTY_MESSAGE sends an empty message instead;
// ZR_HELPER_NAME_ONLY prints the name and ends without a guard;
// ZR_HELPER_NOFILE=n limits the process to n descriptors; ZR_HELPER_IDLE_MS=n
// closes connections that complete no frame for n ms; ZR_HELPER_SEND_MS=n
// gives a secondary n ms to hand its message over (3000 otherwise).
#include "storages/singleapp/singleapplication.h"
#include "storages/singleapp/singleapplicationprivate.h"

#include <cstdio>

#include <sys/resource.h>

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

QByteArray blockName()
{
    return "name " + SingleApplicationPrivate::blockServerNameFor(SingleApplication::ScopeUser, QStringList()).toLatin1();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("zandoril"));
    if (qEnvironmentVariableIsSet("ZR_HELPER_NAME_ONLY")) {
        QCoreApplication probe(argc, argv);
        say(blockName());
        return 0;
    }
    if (qEnvironmentVariableIsSet("ZR_HELPER_FAST_CLOCK"))
        SingleApplication::setClock(&fastClock);
    if (qEnvironmentVariableIsSet("ZR_HELPER_IDLE_MS"))
        SingleApplication::setIdleTimeout(qEnvironmentVariableIntValue("ZR_HELPER_IDLE_MS"));
    if (qEnvironmentVariableIsSet("ZR_HELPER_NOFILE")) {
        const rlim_t files = static_cast<rlim_t>(qEnvironmentVariableIntValue("ZR_HELPER_NOFILE"));
        const rlimit limit{files, files};
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    SingleApplication app(argc, argv, true, SingleApplication::ScopeUser, 1000);
    say(blockName());

    if (app.isSecondary()) {
        const QByteArray message = qEnvironmentVariableIsSet("ZR_HELPER_EMPTY_MESSAGE")
                                       ? QByteArray()
                                       : QCoreApplication::arguments().join(QLatin1Char(' ')).toUtf8();
        const int sendMs = qEnvironmentVariableIsSet("ZR_HELPER_SEND_MS")
                               ? qEnvironmentVariableIntValue("ZR_HELPER_SEND_MS")
                               : 3000;
        const bool sent = app.sendMessage(message, sendMs);
        say("secondary " + QByteArray::number(app.instanceId()) + " " + QByteArray::number(sent ? 1 : 0));
        return 0;
    }

    say("primary");
    QObject::connect(&app, &SingleApplication::instanceStarted, [] { say("started"); });
    QObject::connect(&app, &SingleApplication::quitRequested, &app, &QCoreApplication::quit);
    QObject::connect(&app, &SingleApplication::receivedMessage, [&app](quint32 id, const QByteArray& message) {
        say("message " + QByteArray::number(id) + " " + message);
        if (message.endsWith(" quit"))
            app.quit();
    });
    return app.exec();
}
