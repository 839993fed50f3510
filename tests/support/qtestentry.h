#pragma once

// Every test is built into the one executable of its area (tests/CMakeLists.txt):
// its main, whether QTEST_MAIN and its kin or a main of its own, becomes the
// entry that the area's runner calls by the test's name (ZR_QTEST_NAME, set
// for each test). Through the tests' precompiled header, or included ahead of
// a test's own source (tst_*.cpp).

#define ZR_QTEST_ENTRY_(name) zr_qtest_entry_##name
#define ZR_QTEST_ENTRY(name) ZR_QTEST_ENTRY_(name)
#define main ZR_QTEST_ENTRY(ZR_QTEST_NAME)
