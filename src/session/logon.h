#pragma once
// The logon exchange's socket and address helpers; CDbSession::Logon itself is
// declared with the session object (config/db_session.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ob_list.h"

class CVideoServer;
class TcpSocket;

// The logon exchange alone: one request, one answer, the announced records
// parsed into `records` (appended; on success only). Returns 0 or the negative
// result code of CDbSession::Logon. Touches no shared state but the waits
// below, so it may run on any thread.
int LogonExchange(const std::string& address, int port, const std::string& userName,
                  const std::string& password, ObList<CVideoServer>& records);

// How long the logon waits for the answer: before each receive, and for the
// whole answer (head and body) after the request went out; and how long it
// waits for the connection to be made (a peer that never completes the
// handshake would otherwise hold it for the system's time-out, minutes).
struct LogonWaits {
  std::chrono::milliseconds perReceive{30000};
  std::chrono::milliseconds wholeAnswer{60000};
  std::chrono::milliseconds connect{30000};
};
void SetLogonWaits(const LogonWaits& waits);
LogonWaits GetLogonWaits();

// Sends `count` bytes in pieces of at most 512; 1 when all went out, 0 when a
// send returned 0 or an error.
int SendAll(size_t count, const uint8_t* data, TcpSocket& socket);

// Receives exactly `count` bytes. Before each receive it waits until the
// socket is readable, at most the per-receive wait and never past `deadline`.
// 1 when all arrived; 0 on a time-out, an error or the peer closing.
int RecvAll(size_t count, uint8_t* buffer, TcpSocket& socket,
            std::chrono::steady_clock::time_point deadline);
// As above, with a deadline of the whole-answer wait from now.
int RecvAll(size_t count, uint8_t* buffer, TcpSocket& socket);

// 1 when the text is only digits and dots with exactly three dots, else 0.
int IsDottedAddress(const std::string& text);
// The four numbers of a dotted text, each taken modulo 256; a missing number
// counts as 0.
void ParseDottedAddress(const std::string& text, uint8_t address[4]);
