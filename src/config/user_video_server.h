#pragma once
#include "config/ob_list.h"

class CVideoServer;

// One entry of the list that the camera tree and the camera view index; points
// at a record of the video server list without owning it.
class CUserVideoServer : public CObject {
 public:
  explicit CUserVideoServer(CVideoServer* server = nullptr) : m_pServer(server) {}
  CVideoServer* m_pServer;
};
