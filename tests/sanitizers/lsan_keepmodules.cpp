// AddressSanitizer builds only. LeakSanitizer names a leak by the frames that
// allocated it; a library unloaded before its check at exit has no name left
// ("<unknown module>"), so its leaks can be told neither from ours nor by a
// suppression. Mesa's software renderer unloads its LLVM library with the
// player's last GL context. This library stands after the sanitizer's own
// dlclose (which calls the next one) and before the C library's: nothing is
// ever unloaded in a test process, and every leak keeps its library's name.
#define ZR_KEEP_API extern "C" __attribute__((visibility("default")))

ZR_KEEP_API int dlclose(void*)
{
    return 0;
}
