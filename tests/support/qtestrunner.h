#pragma once

// The runner of an area's executable: "<executable> <test> [Qt Test arguments]"
// runs that one test, in this process alone, as its own executable ran it
// before (the same arguments, and the test's name as the program's name).

struct ZrTestEntry {
    const char* name;
    int (*run)(int argc, char** argv);
};

int zrRunTest(int argc, char** argv, const ZrTestEntry* tests, int count);

// The name of the test this process runs: a test that starts itself again
// passes it first, as the runner's own caller did.
const char* zrCurrentTest();
