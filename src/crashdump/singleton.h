#pragma once

#include <memory>

// One object of T per process, created on first use (thread-safe) and kept
// until the process ends.
template <typename T>
class Singleton {
public:
    static T* instance()
    {
        static const std::unique_ptr<T> object(new T());
        return object.get();
    }
};
