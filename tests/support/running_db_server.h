#pragma once
// The stand-in DB server on an ephemeral port of 127.0.0.1, served by its own
// thread for the lifetime of the object.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "dbserver_listener.h"

class RunningDbServer {
 public:
  explicit RunningDbServer(const std::string& configJson, DbServerFaults faults = {});
  ~RunningDbServer();
  RunningDbServer(const RunningDbServer&) = delete;
  RunningDbServer& operator=(const RunningDbServer&) = delete;

  int Port() const { return server_->Port(); }
  int Connections() const { return server_->ConnectionCount(); }

 private:
  std::unique_ptr<DbServerListener> server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
