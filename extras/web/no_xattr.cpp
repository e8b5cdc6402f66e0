// The page's file system (emscripten's folders in memory and in the browser's storage) has no
// extended attributes, and its C library declares their calls without them: here they answer
// as such a file system does, so a save copies no attributes and goes on.
#include <sys/xattr.h>

#include <cerrno>

extern "C" {

ssize_t flistxattr(int, char*, size_t) {
    errno = ENOTSUP;
    return -1;
}

ssize_t fgetxattr(int, const char*, void*, size_t) {
    errno = ENOTSUP;
    return -1;
}

int fsetxattr(int, const char*, const void*, size_t, int) {
    errno = ENOTSUP;
    return -1;
}
}
