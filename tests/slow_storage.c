// Preloaded into the program to stand in for slow storage: opening a file
// whose name ends in SLOW_STORAGE_SUFFIX (".mp4" unless set) first sleeps
// SLOW_STORAGE_FIRST_MS for the first such open and SLOW_STORAGE_EACH_MS
// for every one, as a disk spinning up or a slow network mount would.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static atomic_int opened;

static long Setting(const char* name) {
  const char* value = getenv(name);
  return value ? atol(value) : 0;
}

static void Stall(const char* path) {
  const char* suffix = getenv("SLOW_STORAGE_SUFFIX");
  if (!suffix) suffix = ".mp4";
  const size_t length = strlen(path), suffixLength = strlen(suffix);
  if (length < suffixLength || strcmp(path + length - suffixLength, suffix) != 0) return;
  long ms = Setting("SLOW_STORAGE_EACH_MS");
  if (atomic_fetch_add(&opened, 1) == 0) ms += Setting("SLOW_STORAGE_FIRST_MS");
  const struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&pause, NULL);
}

// The mode argument that follows the flags when the call creates a file.
#define MODE_ARGUMENT(flags)                                                  \
  ({                                                                          \
    mode_t mode_ = 0;                                                         \
    if (((flags) & O_CREAT) || ((flags) & O_TMPFILE) == O_TMPFILE) {          \
      va_list args_;                                                          \
      va_start(args_, flags);                                                 \
      mode_ = (mode_t)va_arg(args_, int);                                     \
      va_end(args_);                                                          \
    }                                                                         \
    mode_;                                                                    \
  })

typedef int (*OpenCall)(const char*, int, ...);
typedef int (*OpenAtCall)(int, const char*, int, ...);

int open(const char* path, int flags, ...) {
  const mode_t mode = MODE_ARGUMENT(flags);
  Stall(path);
  return ((OpenCall)dlsym(RTLD_NEXT, "open"))(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  const mode_t mode = MODE_ARGUMENT(flags);
  Stall(path);
  return ((OpenCall)dlsym(RTLD_NEXT, "open64"))(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  const mode_t mode = MODE_ARGUMENT(flags);
  Stall(path);
  return ((OpenAtCall)dlsym(RTLD_NEXT, "openat"))(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  const mode_t mode = MODE_ARGUMENT(flags);
  Stall(path);
  return ((OpenAtCall)dlsym(RTLD_NEXT, "openat64"))(dir, path, flags, mode);
}
