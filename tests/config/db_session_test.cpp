/*
 * Checks the channel count derived from a server type code, and that CDbSession's indexed access,
 * its m_videoServers list and RemoveAll stay consistent.
 */
#include <gtest/gtest.h>

#include "config/db_session.h"

namespace {

TEST(ChannelCount, ByTypeCode) {
  // Type codes without a listed count, including 0 and -1, give one channel.
  const std::pair<int, int> cases[] = {{3584, 1}, {516, 4}, {783, 4},  {265, 2}, {266, 2},
                                       {784, 2},  {1796, 2}, {1797, 2}, {0, 1},   {-1, 1}};
  for (auto [type, channels] : cases) EXPECT_EQ(ChannelCountOfType(type), channels) << type;
}

TEST(DbSession, ListsStayParallelAndEmptyTogether) {
  CDbSession session;
  for (const char* name : {"Main", "Quay Cam"}) {
    auto server = std::make_unique<CVideoServer>();
    server->m_strName = name;
    server->m_strServerName = "Harbour Gate";
    server->m_nType = kUserCameraType;
    session.AddVideoServer(std::move(server));
  }
  ASSERT_EQ(session.ServerCount(), 2);
  EXPECT_EQ(session.m_videoServers.size(), 2u);
  // ServerAt returns the pointer owned by m_videoServers, and nullptr outside 0 to count - 1.
  EXPECT_EQ(session.ServerAt(1), session.m_videoServers[1].get());
  EXPECT_EQ(CameraDirectoryName(*session.ServerAt(1)), "[Harbour Gate] Quay Cam");
  EXPECT_EQ(session.ServerAt(2), nullptr);
  EXPECT_EQ(session.ServerAt(-1), nullptr);
  session.RemoveAll();
  EXPECT_EQ(session.ServerCount(), 0);
  EXPECT_TRUE(session.m_videoServers.empty());
}

}  // namespace
