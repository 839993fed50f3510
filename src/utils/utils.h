#pragma once

#include <QtCore/QString>

class QThreadPool;

// Static helpers shared by the whole client.
class Utils {
public:
    // The one worker pool every service runs its requests on: 2 x the ideal
    // thread count, alive for the whole process.
    static QThreadPool* gThreadPool();
};
