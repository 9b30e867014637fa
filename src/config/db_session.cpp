/*
 * Holds the session's record lists. List 4 owns each video server record, and list 3 holds a
 * non-owning user entry for it at the same index.
 */
#include "config/db_session.h"

CDbSession g_dbSession;

void CDbSession::RemoveAll() {
  // User entries point into the video server list: drop them first.
  m_userVideoServers.clear();
  m_videoServers.clear();
  m_list0.clear();
  m_list1.clear();
  m_list2.clear();
  m_list5.clear();
  m_list6.clear();
}

void CDbSession::AddVideoServer(std::unique_ptr<CVideoServer> server) {
  CVideoServer* raw = server.get();
  m_videoServers.push_back(std::move(server));
  // Moving the unique_ptr leaves the record where it is, so `raw` stays valid for as long as list
  // 4 holds it.
  m_userVideoServers.push_back(std::make_unique<CUserVideoServer>(raw));
}

CVideoServer* CDbSession::ServerAt(int serverIndex) const {
  if (serverIndex < 0 || serverIndex >= ServerCount()) return nullptr;
  // Looks up the user list, so a server index follows that list's order.
  return m_userVideoServers[static_cast<size_t>(serverIndex)]->m_pServer;
}
