#pragma once
// One recorder entry or camera entry announced by the DB server at logon.
#include <cstdint>
#include <string>

#include "config/ob_list.h"

// Type code of a user camera record; only these are taken into view slots.
constexpr int32_t kUserCameraType = 3584;

class CVideoServer : public CObject {
 public:
  std::string GetEntryText() const { return m_strEntryText; }
  std::string GetName() const { return m_strName; }
  std::string GetServerName() const { return m_strServerName; }
  std::string GetAddress() const { return m_strAddress; }
  std::string GetUserName() const { return m_strUserName; }
  std::string GetPassword() const { return m_strPassword; }

  std::string m_strEntryText;
  std::string m_strName;
  std::string m_strServerName;
  std::string m_strAddress;
  std::string m_strAddress2;
  int32_t m_nPort = 0;
  int32_t m_nPort2 = 0;
  int32_t m_nPort3 = 0;
  int32_t m_nType = 0;
  std::string m_strUserName;
  std::string m_strPassword;
  int32_t m_nReserved1 = 0;
  std::string m_strReserved;
  int32_t m_nReserved2 = 0;
  int32_t m_nReserved3 = 0;
};

// Number of channels of a record, from its type code.
int ChannelCountOfType(int type);

// Name of a record's recording directory under the root: "[server] name".
std::string CameraDirectoryName(const CVideoServer& server);
