#pragma once
// Shared pieces of the tree widget tests: a recorder in place of the main
// window and a session filled with a few records.
#include <QPoint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "config/db_session.h"
#include "tree/drop_camera_sink.h"

class RecordingDropSink : public IDropCameraSink {
 public:
  RecordingDropSink() : previous_(SetDropCameraSink(this)) {}
  ~RecordingDropSink() override { SetDropCameraSink(previous_); }

  void DropCameraOnSlot(const _DRAGTREEITEM& item) override { onSlot.push_back(item); }
  void DropCameraAtPoint(const _DRAGTREEITEM& item, const QPoint& point) override {
    atPoint.emplace_back(item, point);
  }

  std::vector<_DRAGTREEITEM> onSlot;
  std::vector<std::pair<_DRAGTREEITEM, QPoint>> atPoint;

 private:
  IDropCameraSink* previous_;
};

struct TestRecord {
  const char* server;
  const char* name;
  int type;
  const char* address;
};

inline void AddRecords(std::initializer_list<TestRecord> recs) {
  for (const TestRecord& r : recs) {
    auto rec = std::make_unique<CVideoServer>();
    rec->m_strServerName = r.server;
    rec->m_strName = r.name;
    rec->m_nType = r.type;
    rec->m_strAddress = r.address;
    g_dbSession.AddVideoServer(std::move(rec));
  }
}
