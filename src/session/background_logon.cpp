#include "session/background_logon.h"

#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <thread>

#include "config/db_session.h"
#include "config/video_server.h"
#include "session/logon.h"

int LogonInBackground(const std::string& address, int port, const std::string& userName,
                      const std::string& password) {
  // Written by the worker only; read here after the join.
  int result = -4;
  ObList<CVideoServer> records;
  // Set by the worker when the exchange has ended (before it posts the quit).
  std::atomic<bool> finished{false};

  QEventLoop loop;
  std::thread worker([&] {
    result = LogonExchange(address, port, userName, password, records);
    finished.store(true);
    // Dropped unqueued if the loop is already gone.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  if (!finished.load()) loop.exec();
  // The loop also ends when the application quits; the exchange ends within
  // its own time-outs.
  worker.join();
  if (result == 0) g_dbSession.AppendLogonRecords(records);
  return result;
}
