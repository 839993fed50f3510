#include "qtestrunner.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
const char* g_currentTest = "";
}

const char* zrCurrentTest()
{
    return g_currentTest;
}

int zrRunTest(int argc, char** argv, const ZrTestEntry* tests, int count)
{
    const ZrTestEntry* test = nullptr;
    for (int i = 0; argc > 1 && i < count; ++i) {
        if (std::strcmp(argv[1], tests[i].name) == 0)
            test = &tests[i];
    }
    if (!test) {
        std::fprintf(stderr, "usage: %s <test> [test arguments]\ntests:\n", argc > 0 ? argv[0] : "runner");
        for (int i = 0; i < count; ++i)
            std::fprintf(stderr, "  %s\n", tests[i].name);
        return 2;
    }
    g_currentTest = test->name;
    // The test's own name stands as the program's: the application name, and
    // so its settings and data folders, stay the test's, as they were.
    std::string program = argc > 0 ? argv[0] : "";
    const std::string::size_type slash = program.rfind('/');
    program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + test->name;
    std::vector<char*> args;
    args.push_back(&program[0]);
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    const int n = int(args.size());
    args.push_back(nullptr);
    return test->run(n, args.data());
}
