// Installs the crash-dump handler for the folder given on the command line
// and then crashes on purpose: the crash tests run it in a child process.
#include "crashdump/qbreakpadhandler.h"
#include "crashdump/singleton.h"

#include <QtCore/QCoreApplication>

#include <cstdint>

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
    zrCrashOnPurpose(0x2bad);
    return 0;
}
