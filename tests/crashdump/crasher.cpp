// Installs the crash-dump handler for the folder given on the command line
// and then crashes on purpose: the crash tests run it in a child process.
// With a second folder given, the first is renamed away (to its name and
// ".held") after the handler was installed, and a link to the second takes
// its name before the crash.
#include "crashdump/qbreakpadhandler.h"
#include "crashdump/singleton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace {

// Where the crash writes; kept out of the compiler's sight so that the write
// really happens, inside the function below.
volatile std::uintptr_t g_nowhere = 0;

} // namespace

// A frame of its own in the dump, so the stack walker can name it. The
// undefined-behaviour checker would end the process on the null store before
// the crash: the store is the point here.
__attribute__((noinline, noclone, no_sanitize("undefined"))) void zrCrashOnPurpose(int value)
{
    *reinterpret_cast<volatile int*>(g_nowhere) = value;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QBreakpadHandler* handler = Singleton<QBreakpadHandler>::instance();
    handler->setDumpPath(QString::fromLocal8Bit(argv[1]));
    if (!handler->isInstalled())
        return 3;
    if (argc > 2) {
        const QByteArray folder = QFile::encodeName(handler->dumpPath());
        if (std::rename(folder.constData(), (folder + ".held").constData()) != 0 ||
            ::symlink(argv[2], folder.constData()) != 0)
            return 4;
    }
    zrCrashOnPurpose(0x2bad);
    return 0;
}
