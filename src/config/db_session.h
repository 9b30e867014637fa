#pragma once
// The session object: the records of recorders and cameras that the DB server
// announced at logon. Lists 3 and 4 are used; the others stay empty.
#include <string>

#include "config/ob_list.h"
#include "config/storage_server.h"
#include "config/user_video_server.h"
#include "config/video_server.h"

class CDbSession {
 public:
  CDbSession() = default;
  CDbSession(const CDbSession&) = delete;
  CDbSession& operator=(const CDbSession&) = delete;

  // Logs on to the DB server and appends the announced records (success only).
  // Returns 0 or a negative result code. Defined with the logon exchange.
  int Logon(const std::string& address, int port, const std::string& userName,
            const std::string& password);

  // Appends the records of a logon exchange (with their user entries) and
  // empties `records`.
  void AppendLogonRecords(ObList<CVideoServer>& records);

  // Empties all seven lists, destroying their records.
  void RemoveAll();
  // Appends a record and its user entry (the two lists stay parallel).
  void AddVideoServer(std::unique_ptr<CVideoServer> server);
  // The record at a server index, or null when the index is outside the list.
  CVideoServer* ServerAt(int serverIndex) const;
  int ServerCount() const { return static_cast<int>(m_userVideoServers.size()); }

  std::string m_strText1;
  std::string m_strText2;
  std::string m_strText3;
  CStorageServer m_storageServer;
  ObList<CObject> m_list0;
  ObList<CObject> m_list1;
  ObList<CObject> m_list2;
  ObList<CUserVideoServer> m_userVideoServers;  // list 3
  ObList<CVideoServer> m_videoServers;          // list 4
  ObList<CObject> m_list5;
  ObList<CObject> m_list6;
};

extern CDbSession g_dbSession;
