/*
 * Parses the JSON config and listens on port 0, so the system picks a free port. It then serves on
 * its own thread until the destructor sets stop_ and joins.
 */
#include "running_db_server.h"

#include <gtest/gtest.h>

RunningDbServer::RunningDbServer(const std::string& configJson, DbServerFaults faults) {
  DbServerConfig config;
  std::string error;
  EXPECT_TRUE(ParseDbServerConfig(configJson, config, error)) << error;
  server_ = std::make_unique<DbServerListener>(std::move(config), faults);
  EXPECT_TRUE(server_->Listen(0, error)) << error;
  thread_ = std::thread([this] { server_->Serve(stop_); });
}

RunningDbServer::~RunningDbServer() {
  stop_ = true;
  thread_.join();
}
