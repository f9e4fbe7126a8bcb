#!/usr/bin/python3
"""A folder served read-only through FUSE, whose reads can be made to stall
or fail while a test runs: the storage a viewer's copy may sit on (a share
that stalls, a share that never answers, a stick pulled out).

    failing_storage.py FOLDER MOUNTPOINT CONTROL STATUS

CONTROL holds the mode, read at every read: "ok", "stall" (reads wait until
the mode changes) or "fail" (reads fail with EIO, as a pulled-out stick's
do). STATUS is rewritten with two numbers: the reads waiting now, and the
reads that have waited in all. Reads bypass the page cache (direct_io), so
that each one reaches the mode.
"""
import errno
import os
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations


class FailingView(Operations):
    def __init__(self, root, control, status):
        self.root, self.control, self.status = root, control, status
        self.lock = threading.Lock()
        self.waiting = 0
        self.waited = 0

    def _full(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def _mode(self):
        try:
            with open(self.control) as f:
                return f.read().strip()
        except OSError:
            return "ok"

    def _report(self):
        part = self.status + ".part"
        with open(part, "w") as f:
            f.write(f"{self.waiting} {self.waited}\n")
        os.replace(part, self.status)

    def getattr(self, path, fh=None):
        st = os.stat(self._full(path))  # the folder's files may be links to the test media
        keys = ("st_mode", "st_size", "st_nlink", "st_uid", "st_gid", "st_atime", "st_mtime", "st_ctime")
        return {key: getattr(st, key) for key in keys}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._full(path))

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise FuseOSError(errno.EROFS)
        return os.open(self._full(path), os.O_RDONLY)

    def read(self, path, size, offset, fh):
        if self._mode() == "stall":
            with self.lock:
                self.waiting += 1
                self.waited += 1
                self._report()
            while self._mode() == "stall":
                time.sleep(0.02)
            with self.lock:
                self.waiting -= 1
                self._report()
        if self._mode() == "fail":
            raise FuseOSError(errno.EIO)
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0


if __name__ == "__main__":
    root, mount, control, status = sys.argv[1:5]
    view = FailingView(root, control, status)
    view._report()
    FUSE(view, mount, foreground=True, nothreads=False, ro=True, direct_io=True)
