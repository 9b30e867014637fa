/*
 * Provides IPv4 name lookup and a move-only TCP socket over one descriptor. Connect makes the
 * socket non-blocking only for the handshake, waits for POLLOUT through WaitFor, checks SO_ERROR,
 * then restores the original flags so Send and Recv block. Send and Recv each make one system
 * call, repeating it only when a signal interrupts. WaitFor works from a steady-clock deadline, so
 * signals never lengthen the wait. Every failure in Connect closes the descriptor, leaving IsOpen
 * false.
 */
#include "platform/tcp_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

bool ResolveHostIPv4(const std::string& name, uint8_t address[4]) {
  if (name.empty()) return false;
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || results == nullptr) return false;
  bool found = false;
  for (const addrinfo* ai = results; ai != nullptr; ai = ai->ai_next) {
    // The length check keeps the cast below from reading past a shorter address record.
    if (ai->ai_family == AF_INET && ai->ai_addr != nullptr && ai->ai_addrlen >= sizeof(sockaddr_in)) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
      std::memcpy(address, &in->sin_addr.s_addr, 4);  // network order: first number first
      found = true;
      break;
    }
  }
  freeaddrinfo(results);
  return found;
}

TcpSocket::~TcpSocket() { Close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool TcpSocket::Connect(const uint8_t address[4], uint16_t port, std::chrono::milliseconds wait) {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd_ < 0) return false;
  sockaddr_in peer;
  std::memset(&peer, 0, sizeof peer);
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  std::memcpy(&peer.sin_addr.s_addr, address, 4);
  // Connect without blocking and wait for the handshake ourselves, so that a
  // peer that never answers costs `wait` and not the system's time-out.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
    Close();
    return false;
  }
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    // An interrupted connect goes on in the background, so EINTR is waited on like EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR) {
      Close();
      return false;
    }
    // Writable means the handshake ended; SO_ERROR says how.
    if (WaitFor(POLLOUT, wait) != 1) {
      Close();
      return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      Close();
      return false;
    }
  }
  // `flags` was read before O_NONBLOCK was added, so this makes the connected socket blocking
  // again; an immediate connect also passes through here.
  if (::fcntl(fd_, F_SETFL, flags) != 0) {
    Close();
    return false;
  }
  return true;
}

long TcpSocket::Send(const void* data, size_t count) {
  if (fd_ < 0) return -1;
  ssize_t sent;
  do {
    // No SIGPIPE when the peer has gone: report an error instead.
    sent = ::send(fd_, data, count, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return static_cast<long>(sent);
}

long TcpSocket::Recv(void* buffer, size_t count) {
  if (fd_ < 0) return -1;
  ssize_t received;
  do {
    received = ::recv(fd_, buffer, count, 0);
  } while (received < 0 && errno == EINTR);
  return static_cast<long>(received);
}

int TcpSocket::WaitReadable(std::chrono::milliseconds wait) { return WaitFor(POLLIN, wait); }

int TcpSocket::WaitFor(short events, std::chrono::milliseconds wait) {
  if (fd_ < 0) return -1;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + wait;
  for (;;) {
    // The remaining time is recomputed on each pass: a 500 ms wait interrupted after 200 ms polls
    // again for about 300 ms.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    // poll takes an int; clamping to one day keeps the cast from overflowing, and a longer wait
    // reports a time-out after that day.
    if (left > 24 * 3600 * 1000) left = 24 * 3600 * 1000;
    pollfd entry{fd_, events, 0};
    const int rc = ::poll(&entry, 1, static_cast<int>(left));
    // POLLNVAL means the descriptor is not open, which is reported as an error rather than
    // readiness.
    if (rc > 0) return (entry.revents & POLLNVAL) ? -1 : 1;  // POLLHUP/POLLERR: recv reports it
    if (rc == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

void TcpSocket::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}
