#include "singleapplication.h"

#include "singleapplicationprivate.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QSharedMemory>

#include <cstdlib>

SingleApplication::SingleApplication(int& argc, char** argv, bool allowSecondary, Options options, int timeout,
                                     const QString& userData)
    : QApplication(argc, argv)
    , d_ptr(new SingleApplicationPrivate(this))
{
    SingleApplicationPrivate* d = d_ptr;
    d->options = options;
    if (!userData.isEmpty())
        d->addAppData(userData);
    d->genBlockServerName();
    SingleApplicationPrivate::randomSleep();

    // A block left by processes that have all ended goes with its last attachment.
    {
        QSharedMemory stale(d->blockServerName);
        stale.attach();
    }

    d->memory = new QSharedMemory(d->blockServerName);
    if (d->memory->create(SingleApplicationPrivate::kBlockSize)) {
        if (!d->memory->lock()) {
            qCCritical(lcSingleApp) << "SingleApplication: Unable to lock memory block after create.";
            abortSafely();
        }
        d->initializeMemoryBlock();
    } else if (d->memory->error() == QSharedMemory::AlreadyExists) {
        if (!d->memory->attach()) {
            qCCritical(lcSingleApp) << "SingleApplication: Unable to attach to shared memory block.";
            abortSafely();
        }
        if (!d->memory->lock()) {
            qCCritical(lcSingleApp) << "SingleApplication: Unable to lock memory block after attach.";
            abortSafely();
        }
    } else {
        qCCritical(lcSingleApp) << "SingleApplication: Unable to create block.";
        abortSafely();
    }

    auto* inst = static_cast<InstancesInfo*>(d->memory->data());
    const qint64 started = SingleApplicationPrivate::now();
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
        if (!d->memory->lock()) {
            qCCritical(lcSingleApp) << "SingleApplication: Unable to lock memory after random wait.";
            abortSafely();
        }
    }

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
        return;
    }

    if (!d->memory->unlock())
        qCDebug(lcSingleApp) << "SingleApplication: Unable to unlock memory at end of execution." << d->memory->errorString();
    d->connectToPrimary(timeout, SingleApplicationPrivate::NewLaunch);
    delete d_ptr;
    d_ptr = nullptr;
    ::exit(EXIT_SUCCESS);
}

SingleApplication::~SingleApplication()
{
    delete d_ptr;
}

bool SingleApplication::isPrimary() const
{
    return d_ptr->server != nullptr;
}

bool SingleApplication::isSecondary() const
{
    return d_ptr->server == nullptr;
}

quint32 SingleApplication::instanceId() const
{
    return d_ptr->instanceNumber;
}

qint64 SingleApplication::primaryPid() const
{
    d_ptr->memory->lock();
    const qint64 pid = static_cast<const InstancesInfo*>(d_ptr->memory->constData())->primaryPid;
    d_ptr->memory->unlock();
    return pid;
}

QString SingleApplication::primaryUser() const
{
    d_ptr->memory->lock();
    const auto* inst = static_cast<const InstancesInfo*>(d_ptr->memory->constData());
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
    if (!d_ptr->connectToPrimary(timeout, SingleApplicationPrivate::MessageSend))
        return false;
    return d_ptr->writeConfirmedMessage(timeout, message);
}

void SingleApplication::setClock(Clock clock)
{
    SingleApplicationPrivate::clock = clock;
}

void SingleApplication::abortSafely()
{
    qCCritical(lcSingleApp) << "SingleApplication: " << d_ptr->memory->error() << d_ptr->memory->errorString();
    delete d_ptr;
    d_ptr = nullptr;
    ::exit(EXIT_FAILURE);
}
