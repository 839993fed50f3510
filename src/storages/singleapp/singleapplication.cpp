/*
 * Decides while the application object is constructed what this process will be. The constructor
 * names and opens the instance block, waits until its checksum fits, and then, still under the
 * block's lock, registers as primary, counts itself as secondary, or tells the primary of the
 * launch and exits. Sockets, signals and block contents are handled by the private object behind
 * d_ptr. A process that cannot use the block goes on through runUnguarded() with a null memory,
 * which the later methods have to expect.
 */
#include "singleapplication.h"

#include "instanceblock.h"
#include "singleapplicationprivate.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>

#include <cstdlib>

SingleApplication::SingleApplication(int& argc, char** argv, bool allowSecondary, Options options, int timeout,
                                     const QString& userData)
    : QApplication(argc, argv)
    , d_ptr(new SingleApplicationPrivate(this))
{
    SingleApplicationPrivate* d = d_ptr;
    d->options = options;
    // Has to come before genBlockServerName(), which hashes this data into the name; added later,
    // it would not count in choosing the block.
    if (!userData.isEmpty())
        d->addAppData(userData);
    d->genBlockServerName();
    SingleApplicationPrivate::randomSleep();

    // Block and socket live where only this user can create anything.
    QString why;
    d->folder = InstanceBlock::privateRuntimeFolder(&why);
    if (d->folder.isEmpty()) {
        runUnguarded(why);
        return;
    }
    d->memory = new InstanceBlock(d->folder, d->blockServerName, SingleApplicationPrivate::kBlockSize);
    // Fresh: no other process has it open, so what it holds was left by ended ones.
    bool fresh = false;
    if (!d->memory->open(&fresh, SingleApplicationPrivate::kLockWaitMs)) {
        runUnguarded(d->memory->errorString());
        return;
    }
    if (fresh)
        d->initializeMemoryBlock();

    auto* inst = static_cast<InstancesInfo*>(d->memory->data());
    const qint64 started = SingleApplicationPrivate::now();
    // A checksum that does not fit means that a writer ended halfway through its change. The lock
    // is given up during each sleep so that another process can get at the block. After
    // kInconsistentMs the block is written anew, and the next round then finds it consistent
    // unless it was changed again.
    for (;;) {
        if (d->blockChecksum() == inst->checksum)
            break;
        if (SingleApplicationPrivate::now() - started > SingleApplicationPrivate::kInconsistentMs) {
            qCWarning(lcSingleApp) << "SingleApplication: Shared memory block has been in an inconsistent state from more than "
                          "5s. Assuming primary instance failure.";
            d->initializeMemoryBlock();
        }
        if (!d->memory->unlock())
            qCDebug(lcSingleApp) << "SingleApplication: Unable to unlock memory for random wait." << d->memory->errorString();
        SingleApplicationPrivate::randomSleep();
        if (!d->memory->lock(SingleApplicationPrivate::kLockWaitMs)) {
            runUnguarded(QStringLiteral("Unable to lock memory after random wait: ") + d->memory->errorString());
            return;
        }
    }

    // The lock is still held here, from open() or from the last round of the loop. Reading primary
    // and setting it in startPrimary() are thus one step to other processes, and two launches
    // cannot both find it 0.
    if (inst->primary == 0) {
        d->startPrimary();
        if (!d->memory->unlock())
            qCDebug(lcSingleApp) << "SingleApplication: Unable to unlock memory after primary start." << d->memory->errorString();
        return;
    }

    if (allowSecondary) {
        d->startSecondary();
        if (d->options.testFlag(NotifySecondary))
            d->connectToPrimary(timeout, SingleApplicationPrivate::SecondaryLaunch);
        if (!d->memory->unlock())
            qCDebug(lcSingleApp) << "SingleApplication: Unable to unlock memory after secondary start."
                     << d->memory->errorString();
        // Nothing reads the signal pair in a secondary, so SIGTERM and SIGINT get their default
        // action back; otherwise they would be swallowed.
        SingleApplicationPrivate::releaseQuitSignals();
        return;
    }

    // Given up before the talk with the primary, which can take the whole timeout, so that other
    // launches reach the block meanwhile.
    if (!d->memory->unlock())
        qCDebug(lcSingleApp) << "SingleApplication: Unable to unlock memory at end of execution." << d->memory->errorString();
    const bool told = d->connectToPrimary(timeout, SingleApplicationPrivate::NewLaunch);
    if (!told)
        qCCritical(lcSingleApp) << "SingleApplication: the running instance did not answer; this launch ends.";
    // exit() does not unwind the stack, so the destructor of this half-constructed object will not
    // run; the private part is deleted by hand to close the socket and release the block.
    delete d_ptr;
    d_ptr = nullptr;
    ::exit(told ? EXIT_SUCCESS : EXIT_FAILURE);
}

SingleApplication::~SingleApplication()
{
    delete d_ptr;
}

int SingleApplication::exec()
{
    SingleApplicationPrivate* d = d_ptr;
    d->looping = true;
    // A signal that came during start-up was kept by onQuitSignal(). It is queued and not handled
    // here, because quit() has no effect before the event loop runs.
    if (d->pendingQuitSignal) {
        const int signalNumber = d->pendingQuitSignal;
        d->pendingQuitSignal = 0;
        QMetaObject::invokeMethod(d, [d, signalNumber] { d->takeQuitRequest(signalNumber); }, Qt::QueuedConnection);
    }
    const int status = QApplication::exec();
    d->looping = false;
    return status;
}

bool SingleApplication::isPrimary() const
{
    return d_ptr->primary;
}

bool SingleApplication::isSecondary() const
{
    return !d_ptr->primary;
}

quint32 SingleApplication::instanceId() const
{
    return d_ptr->instanceNumber;
}

qint64 SingleApplication::primaryPid() const
{
    // The result is -1 for an unguarded process, which has no block, and when the lock does not
    // come in time. The block itself also holds -1 while no primary is registered.
    if (!d_ptr->memory || !d_ptr->memory->lock(SingleApplicationPrivate::kLockWaitMs))
        return -1;
    const qint64 pid = static_cast<const InstancesInfo*>(d_ptr->memory->constData())->primaryPid;
    d_ptr->memory->unlock();
    return pid;
}

QString SingleApplication::primaryUser() const
{
    if (!d_ptr->memory || !d_ptr->memory->lock(SingleApplicationPrivate::kLockWaitMs))
        return QString();
    const auto* inst = static_cast<const InstancesInfo*>(d_ptr->memory->constData());
    // The length is bounded by the field, so a name without a closing NUL is not read beyond it.
    // The bytes are copied before the unlock, after which another process may rewrite them.
    const QByteArray user(inst->primaryUser, static_cast<int>(qstrnlen(inst->primaryUser, sizeof(inst->primaryUser))));
    d_ptr->memory->unlock();
    return QString::fromUtf8(user);
}

QString SingleApplication::currentUser() const
{
    return SingleApplicationPrivate::getUsername();
}

QStringList SingleApplication::userData() const
{
    return d_ptr->appData();
}

bool SingleApplication::sendMessage(const QByteArray& message, int timeout)
{
    if (isPrimary())
        return false;
    return d_ptr->deliverMessage(timeout, message);
}

void SingleApplication::setClock(Clock clock)
{
    SingleApplicationPrivate::clock = clock;
}

// Read when a connection is accepted: connections already open keep the interval they began with.
void SingleApplication::setIdleTimeout(int msecs)
{
    SingleApplicationPrivate::idleMs = msecs;
}

void SingleApplication::runUnguarded(const QString& why)
{
    // Another user's file, a folder that is not private or a lock that never
    // comes must not keep the user from the client: it runs as a primary of
    // its own, reachable by no later launch.
    qCCritical(lcSingleApp) << "SingleApplication: running without the single-instance guard:" << why;
    // Deleting the block closes its files and so drops any lock this process still holds; later
    // launches can then use it.
    delete d_ptr->memory;
    d_ptr->memory = nullptr;
    d_ptr->primary = true;
    d_ptr->watchQuitSignals();
}
