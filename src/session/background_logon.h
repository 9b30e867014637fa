#pragma once
// The logon exchange off the user-interface thread: a worker thread runs it
// while the calling thread keeps processing its events, so the windows
// repaint during the exchange's waits (up to 30 s for a silent server).
#include <string>

// Returns the result code of CDbSession::Logon; on success the announced
// records are appended to g_dbSession on the calling thread, as
// CDbSession::Logon does. Returns once the exchange has ended, also when the
// application is asked to quit meanwhile.
int LogonInBackground(const std::string& address, int port, const std::string& userName,
                      const std::string& password);
