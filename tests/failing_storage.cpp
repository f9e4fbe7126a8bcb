/*
 * Runs a FUSE server as a child process and steers it through small files in one temporary folder.
 * The links in "disk" name the test files, "view" is where the server mounts them, "mode" carries
 * orders to it and "status" brings its read counts back. The first mode is written before the
 * server starts, and the constructor then waits for the mount. The destructor goes the other way:
 * it sets reads going, stops the server, detaches what is left and deletes the folder.
 */
#include "failing_storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "x11_session.h"

namespace fs = std::filesystem;

FailingStorage::FailingStorage(const std::vector<std::string>& files) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    whyNot_ = "no /dev/fuse here: storage that fails cannot be served";
    return;
  }
  // mkdtemp() writes the final name over the X's, so this has to be a writable array.
  char folder[] = "/tmp/tessovar-storage-XXXXXX";
  if (!mkdtemp(folder)) {
    whyNot_ = "no folder for the storage";
    return;
  }
  folder_ = folder;
  fs::create_directories(folder_ + "/disk");
  fs::create_directories(folder_ + "/view");
  // Links go by file name alone: /a/x.mkv becomes disk/x.mkv, and a second x.mkv from another
  // folder makes create_symlink throw.
  for (const std::string& file : files) fs::create_symlink(file, folder_ + "/disk/" + fs::path(file).filename().string());
  SetMode("ok");
  server_ = std::make_unique<Program>(
      std::vector<std::string>{FAILING_STORAGE_PY, folder_ + "/disk", folder_ + "/view", folder_ + "/mode",
                               folder_ + "/status"},
      std::vector<std::string>{}, "/usr/bin/python3");
  if (!WaitFor([&] { return Mounted(); }, std::chrono::seconds(10)))
    whyNot_ = "the FUSE view was not mounted: " + server_->Log();
}

bool FailingStorage::Mounted() const {
  // The view lies on a file system of its own.
  struct stat disk {}, view {};
  if (stat(folder_.c_str(), &disk) != 0) return false;
  // A mount whose server died still counts as mounted, so that the destructor detaches it.
  if (stat((folder_ + "/view").c_str(), &view) != 0) return errno == ENOTCONN;  // its server gone
  return view.st_dev != disk.st_dev;
}

FailingStorage::~FailingStorage() {
  // Empty when the constructor gave up before making a folder, so there is nothing to undo.
  if (folder_.empty()) return;
  if (server_) {
    SetMode("ok");
    server_->Stop();  // SIGTERM: libfuse unmounts as it ends
  }
  // A server that died leaves its mount point behind.
  if (Mounted() && std::system(("fusermount3 -u -z '" + folder_ + "/view' 2>/dev/null || umount -l '" + folder_ +
                                "/view' 2>/dev/null")
                                   .c_str()) != 0)
    std::fprintf(stderr, "the FUSE view in %s stays mounted\n", folder_.c_str());
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  fs::remove_all(folder_, ignored);
}

std::string FailingStorage::Path(const std::string& name) const { return folder_ + "/view/" + name; }

void FailingStorage::SetMode(const char* mode) {
  // Written aside and renamed over the old file, so a reader finds either the old mode or the new
  // one, not a half-written one.
  const std::string part = folder_ + "/mode.part";
  std::ofstream(part) << mode << "\n";
  fs::rename(part, folder_ + "/mode");
}

void FailingStorage::Serve() { SetMode("ok"); }
void FailingStorage::Stall() { SetMode("stall"); }
void FailingStorage::Fail() { SetMode("fail"); }

std::pair<int, int> FailingStorage::Reads() const {
  std::ifstream status(folder_ + "/status");
  // Both stay 0 while the status file is missing or empty.
  int now = 0, all = 0;
  status >> now >> all;
  return {now, all};
}

bool FailingStorage::ReadWaiting(std::chrono::milliseconds timeout) {
  return WaitFor([&] { return Reads().first > 0; }, timeout);
}
