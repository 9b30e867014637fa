#pragma once
#include <string>

#include "config/ob_list.h"

// Storage server record; kept by the session object, never filled by this client.
class CStorageServer : public CObject {
 public:
  std::string m_strName;
  std::string m_strAddress;
};
