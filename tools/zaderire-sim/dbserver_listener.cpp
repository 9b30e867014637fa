/*
 * Runs a loopback TCP server that imitates the DB server's logon exchange, handling one connection
 * at a time on the thread that calls Serve. For each client it reads the fixed-size request head,
 * asks RequestRestSize how much follows, and parses the user and password. It then builds the
 * answer with a fresh random 16-byte nonce and the config's accept decision. The answer is sent in
 * the way the faults choose: all at once followed by a half-close, only the head followed by
 * silence, or one byte at a time. Every wait polls in 100 ms steps, so setting `stop` ends work
 * within about one step.
 */
#include "dbserver_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "session/logon_protocol.h"

namespace {

constexpr int kPollStepMs = 100;
// 50 steps of 100 ms each.
constexpr int kRequestWaitSteps = 50;   // 5 s for each piece of a request
constexpr int kSilentWaitSteps = 1200;  // 120 s at most in the silent mode

// Waits for readable data in steps so that `stop` is honoured. 1 readable,
// 0 time-out or stop, -1 error.
int WaitReadable(int fd, int steps, const std::atomic<bool>& stop) {
  // Returns 0 without polling when stop is already set. An EINTR uses up a step and polling goes
  // on.
  for (int i = 0; i < steps && !stop.load(); ++i) {
    pollfd entry{fd, POLLIN, 0};
    const int rc = ::poll(&entry, 1, kPollStepMs);
    if (rc > 0) return 1;
    if (rc < 0 && errno != EINTR) return -1;
  }
  return 0;
}

bool ReadExact(int fd, uint8_t* buffer, size_t count, const std::atomic<bool>& stop) {
  size_t got = 0;
  while (got < count) {
    // Each wait gets a fresh 5 s budget, so a client that sends a byte every few seconds can hold
    // the connection much longer in total.
    if (WaitReadable(fd, kRequestWaitSteps, stop) != 1) return false;
    const ssize_t rc = ::recv(fd, buffer + got, count - got, 0);
    // recv returning 0 means the peer closed the connection before the whole piece arrived.
    if (rc <= 0) {
      if (rc < 0 && errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(rc);
  }
  return true;
}

bool SendBytes(int fd, const uint8_t* data, size_t count) {
  size_t sent = 0;
  while (sent < count) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE,
    // which would end the process.
    const ssize_t rc = ::send(fd, data + sent, count - sent, MSG_NOSIGNAL);
    if (rc <= 0) {
      if (rc < 0 && errno == EINTR) continue;
      return false;
    }
    sent += static_cast<size_t>(rc);
  }
  return true;
}

}  // namespace

DbServerListener::DbServerListener(DbServerConfig config, DbServerFaults faults)
    : config_(std::move(config)), faults_(faults) {}

DbServerListener::~DbServerListener() {
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool DbServerListener::Listen(uint16_t port, std::string& error) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (listenFd_ < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in local;
  std::memset(&local, 0, sizeof local);
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      ::listen(listenFd_, 8) != 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  socklen_t length = sizeof local;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&local), &length);
  port_ = ntohs(local.sin_port);
  return true;
}

void DbServerListener::Serve(const std::atomic<bool>& stop) {
  while (!stop.load() && listenFd_ >= 0) {
    pollfd entry{listenFd_, POLLIN, 0};
    const int rc = ::poll(&entry, 1, kPollStepMs);
    // On a time-out or a poll error, the loop goes back and checks stop again.
    if (rc <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections_.fetch_add(1);
    // The connection is handled inline, so other clients wait in the backlog of 8 until this one
    // is closed.
    HandleConnection(fd, stop);
    ::close(fd);
  }
}

void DbServerListener::HandleConnection(int fd, const std::atomic<bool>& stop) {
  std::vector<uint8_t> request(kLogonHeadSize);
  if (!ReadExact(fd, request.data(), kLogonHeadSize, stop)) return;
  const size_t rest = RequestRestSize(request.data());
  // RequestRestSize gives 0 for a head it does not accept, and the connection is then closed with
  // no answer.
  if (rest == 0) return;  // not a request we take: hang up
  request.resize(kLogonHeadSize + rest);
  if (!ReadExact(fd, request.data() + kLogonHeadSize, rest, stop)) return;

  std::string user, password;
  if (!ParseLogonRequest(request.data(), request.size(), user, password)) return;

  uint8_t nonce[16];
  std::random_device random;
  // Only the low byte of each random_device value is kept.
  for (auto& b : nonce) b = static_cast<uint8_t>(random());
  const std::vector<uint8_t> answer =
      BuildLogonAnswer(config_, config_.Accepts(user, password), faults_, nonce);

  if (faults_.silentAfterHead) {
    SendBytes(fd, answer.data(), kLogonHeadSize);
    // Hold the connection until the client gives up and closes it.
    uint8_t sink[256];
    for (int i = 0; i < kSilentWaitSteps && !stop.load(); ++i) {
      // The loop ends when the client closes the connection or recv fails; any data received in
      // the meantime is read and discarded, for at most 1200 steps.
      if (WaitReadable(fd, 1, stop) == 1 && ::recv(fd, sink, sizeof sink, 0) <= 0) break;
    }
    return;
  }
  if (faults_.trickleMs > 0) {
    for (size_t i = 0; i < answer.size() && !stop.load(); ++i) {
      // The trickle mode does no half-close; the peer sees the end of the answer only when Serve
      // closes the socket.
      if (!SendBytes(fd, answer.data() + i, 1)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(faults_.trickleMs));
    }
    return;
  }
  // The result of the send is not checked; the half-close that follows tells the client the answer
  // is complete.
  SendBytes(fd, answer.data(), answer.size());
  ::shutdown(fd, SHUT_WR);
}
