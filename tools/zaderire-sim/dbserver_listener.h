#pragma once
// The stand-in DB server: a TCP server on 127.0.0.1 that answers logon
// requests one connection after another.
#include <atomic>
#include <cstdint>
#include <string>

#include "dbserver_config.h"
#include "dbserver_protocol.h"

class DbServerListener {
 public:
  DbServerListener(DbServerConfig config, DbServerFaults faults);
  ~DbServerListener();
  DbServerListener(const DbServerListener&) = delete;
  DbServerListener& operator=(const DbServerListener&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port) and listens. False with a
  // message in `error`.
  bool Listen(uint16_t port, std::string& error);
  uint16_t Port() const { return port_; }

  // Serves connections one after another until `stop` is set; it is checked at
  // least every 100 ms, also while a connection is served.
  void Serve(const std::atomic<bool>& stop);

  // Connections accepted so far.
  int ConnectionCount() const { return connections_.load(); }

 private:
  void HandleConnection(int fd, const std::atomic<bool>& stop);

  DbServerConfig config_;
  DbServerFaults faults_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<int> connections_{0};  // written by the serving thread
};
