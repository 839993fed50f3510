#pragma once

// Runs an action and waits until a service has emitted exactly n of the named
// result signals (from any thread). The answers reach the test thread queued,
// after the models connected earlier have taken them.
//
//     QVERIFY(answerCount(&device, {"rFileDirPath", "rCreateFolder"}, 1, [&] { tree.selectWithIndex(0); }));

#include "queuedspy.h"

#include <QtTest/QtTest>

#include <initializer_list>
#include <memory>
#include <vector>

template <typename Action>
bool answerCount(const QObject* service, std::initializer_list<const char*> signalNames, int n, Action action,
                 int timeoutMs = 20000)
{
    std::vector<std::unique_ptr<QueuedSpy>> spies;
    for (const char* name : signalNames)
        spies.emplace_back(new QueuedSpy(service, name));
    action();
    auto count = [&] {
        int c = 0;
        for (const auto& spy : spies)
            c += spy->size();
        return c;
    };
    const bool ok = QTest::qWaitFor([&] { return count() >= n; }, timeoutMs);
    for (const auto& spy : spies)
        spy->settle();
    return ok && count() == n;
}
