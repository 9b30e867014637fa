/*
 * Runs the logon exchange over TCP. It builds the encrypted request, parses or resolves the
 * address, connects and sends. It then reads a fixed head and a body of the length the head gives,
 * both under one deadline. Finally it decrypts the body and parses the announced records. The
 * waits come from three atomics that SetLogonWaits may change from any thread, and each exchange
 * reads them as it proceeds. CDbSession::Logon appends the records only when the whole exchange
 * returned 0.
 */
#include "session/logon.h"

#include <atomic>
#include <ctime>
#include <vector>

#include "config/db_session.h"
#include "platform/tcp_client.h"
#include "session/logon_protocol.h"

namespace {

// Waits in milliseconds. They are atomics so they can be set while an exchange runs on a worker
// thread.
std::atomic<int64_t> g_perReceiveMs{30000};
std::atomic<int64_t> g_wholeAnswerMs{60000};
std::atomic<int64_t> g_connectMs{30000};

constexpr size_t kSendPiece = 512;

}  // namespace

void SetLogonWaits(const LogonWaits& waits) {
  g_perReceiveMs = waits.perReceive.count();
  g_wholeAnswerMs = waits.wholeAnswer.count();
  g_connectMs = waits.connect.count();
}

LogonWaits GetLogonWaits() {
  LogonWaits waits;
  waits.perReceive = std::chrono::milliseconds(g_perReceiveMs.load());
  waits.wholeAnswer = std::chrono::milliseconds(g_wholeAnswerMs.load());
  waits.connect = std::chrono::milliseconds(g_connectMs.load());
  return waits;
}

// Sends at most 512 bytes per call and advances by what Send reports. Returns 1 once all count
// bytes are sent, or 0 on the first nonpositive return.
int SendAll(size_t count, const uint8_t* data, TcpSocket& socket) {
  size_t sent = 0;
  while (sent < count) {
    const size_t piece = count - sent < kSendPiece ? count - sent : kSendPiece;
    const long rc = socket.Send(data + sent, piece);
    if (rc <= 0) return 0;
    sent += static_cast<size_t>(rc);
  }
  return 1;
}

int RecvAll(size_t count, uint8_t* buffer, TcpSocket& socket,
            std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  const auto perReceive = std::chrono::milliseconds(g_perReceiveMs.load());
  size_t received = 0;
  while (received < count) {
    // Each wait is the smaller of the time left and the per-receive wait. With 60 s left and a 30
    // s per-receive wait, a silent peer ends the loop after 30 s.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return 0;
    if (socket.WaitReadable(left < perReceive ? left : perReceive) != 1) return 0;
    const long rc = socket.Recv(buffer + received, count - received);
    if (rc <= 0) return 0;
    received += static_cast<size_t>(rc);
  }
  return 1;
}

int RecvAll(size_t count, uint8_t* buffer, TcpSocket& socket) {
  return RecvAll(count, buffer, socket,
                 std::chrono::steady_clock::now() + std::chrono::milliseconds(g_wholeAnswerMs.load()));
}

// Only digits with exactly three dots count as dotted; any other text goes through name
// resolution.
int IsDottedAddress(const std::string& text) {
  if (text.empty()) return 0;
  int dots = 0;
  for (char c : text) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return 0;
    }
  }
  return dots == 3 ? 1 : 0;
}

void ParseDottedAddress(const std::string& text, uint8_t address[4]) {
  unsigned value[4] = {0, 0, 0, 0};
  int part = 0;
  for (char c : text) {
    if (c == '.') {
      // Keeps the index into value[] in range when the text has more than three dots.
      if (++part > 3) break;
    } else if (c >= '0' && c <= '9') {
      value[part] = (value[part] * 10 + static_cast<unsigned>(c - '0')) & 0xFFu;
    }
  }
  for (int i = 0; i < 4; ++i) address[i] = static_cast<uint8_t>(value[i]);
}

int LogonExchange(const std::string& address, int port, const std::string& userName,
                  const std::string& password, ObList<CVideoServer>& records) {
  if (address.empty() || userName.empty() || password.empty()) return -1;

  // The request is built before any network activity: credentials that it
  // cannot carry are refused like missing ones.
  uint8_t nonce[kLogonNonceSize];
  MakeRequestNonce(std::time(nullptr), nonce);
  std::vector<uint8_t> request;
  if (!BuildLogonRequest(nonce, userName, password, request)) return -1;

  uint8_t ip[4];
  if (IsDottedAddress(address)) {
    ParseDottedAddress(address, ip);
  } else if (!ResolveHostIPv4(address, ip)) {
    return -2;
  }
  // The port is checked after resolution, so a bad host name reports -2 even when the port is also
  // bad.
  if (port <= 0 || port > 65535) return -3;

  TcpSocket socket;
  if (!socket.Connect(ip, static_cast<uint16_t>(port), std::chrono::milliseconds(g_connectMs.load())))
    return -3;
  if (!SendAll(request.size(), request.data(), socket)) return -4;

  // One deadline for the whole answer, so a peer trickling bytes cannot keep
  // the logon waiting much past the per-receive wait.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(g_wholeAnswerMs.load());
  uint8_t head[kLogonHeadSize];
  if (!RecvAll(sizeof head, head, socket, deadline)) return -4;
  // Bytes 1 and 2 of the head give the answer length big-endian; 0x01, 0x20 gives 288.
  const size_t answerLength = (size_t(head[1]) << 8) | head[2];
  const size_t bodySize = LogonAnswerBodySize(answerLength);
  // An answer body beyond the limit is not taken in at all.
  if (bodySize > kLogonBodyLimit) return -4;
  uint8_t body[kLogonBodyLimit];
  if (!RecvAll(bodySize, body, socket, deadline)) return -4;
  // The socket is closed before the head's type is checked, so a refused answer has still been
  // read in full.
  socket.Close();

  if (head[0] != kLogonAcceptedType) return -5;
  if (answerLength < kLogonMinAnswerLength) return -6;

  uint8_t key[16];
  DeriveMessageKey(body, key);
  // Direction 0 decrypts answerLength/16 whole blocks after the first kLogonNonceSize bytes, using
  // the key derived from the body. A remainder of under 16 bytes stays as received.
  CryptBlocks(body + kLogonNonceSize, answerLength / 16, key, 0);

  ParseLogonAnswerBody(body, answerLength, records);
  return 0;
}

int CDbSession::Logon(const std::string& address, int port, const std::string& userName,
                      const std::string& password) {
  // Parsed apart from the session's lists, then appended as a whole.
  ObList<CVideoServer> records;
  const int result = LogonExchange(address, port, userName, password, records);
  if (result == 0) AppendLogonRecords(records);
  return result;
}

void CDbSession::AppendLogonRecords(ObList<CVideoServer>& records) {
  // Each record is moved into the session and the emptied list is then cleared, so the caller's
  // list comes back empty.
  for (auto& record : records) AddVideoServer(std::move(record));
  records.clear();
}
