// Preloaded into the program, makes iconv find no converter at all, as where the C library's
// converter modules are missing (minimal containers, static builds, cross sysroots). iconv.h is
// not included: its declaration's throw() clause differs between compilers, and iconv_t
// is a void pointer.

#include <cerrno>
#include <cstdint>

extern "C" void* iconv_open(const char* /*to*/, const char* /*from*/) {
    errno = EINVAL;
    return reinterpret_cast<void*>(UINTPTR_MAX);  // NOLINT(performance-no-int-to-ptr): iconv's failure value
}
