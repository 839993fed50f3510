#pragma once

// Whether the process has a shared library mapped (by its soname, say
// "libmpv.so.2"), by whatever road it came; never loads it.
#include <dlfcn.h>

inline bool libraryInProcess(const char* soname)
{
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}
