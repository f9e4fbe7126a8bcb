#pragma once

// Storage that fails under the programme, for the end-to-end tests: a
// folder of test videos served through FUSE (tests/failing_storage.py),
// whose reads can be made to stall or fail while a test runs.

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <vector>

class Program;

class FailingStorage {
 public:
  // Serves the files (paths of test media) by their names; WhyNot() says
  // why it could not.
  explicit FailingStorage(const std::vector<std::string>& files);
  ~FailingStorage();  // reads served again, unmounted
  FailingStorage(const FailingStorage&) = delete;
  FailingStorage& operator=(const FailingStorage&) = delete;

  std::string WhyNot() const { return whyNot_; }
  std::string Path(const std::string& name) const;  // in the served view

  void Serve();  // reads as the disk gives them
  void Stall();  // reads wait until Serve() or Fail()
  void Fail();   // reads fail with EIO

  // A read has waited since Stall(), and one is waiting now: libVLC reads
  // ahead, so what it holds says nothing until then.
  bool ReadWaiting(std::chrono::milliseconds timeout);

 private:
  void SetMode(const char* mode);
  bool Mounted() const;
  std::pair<int, int> Reads() const;  // reads waiting now, and in all

  std::string folder_, whyNot_;
  std::unique_ptr<Program> server_;
};
