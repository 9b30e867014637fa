#pragma once
// A small blocking IPv4 TCP client: name lookup, connect, send, receive and a
// bounded wait for incoming data. Move-only; closes itself.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// Looks up an IPv4 address of a host name; the first result, first number of
// the dotted form first. False when the name has no IPv4 address.
bool ResolveHostIPv4(const std::string& name, uint8_t address[4]);

class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Creates the socket and connects, waiting at most `wait` for the
  // handshake. False on failure or time-out; the socket is then closed. The
  // connected socket is blocking.
  bool Connect(const uint8_t address[4], uint16_t port, std::chrono::milliseconds wait);
  // One send; bytes sent, 0 when nothing went out, -1 on an error.
  long Send(const void* data, size_t count);
  // One receive; bytes received, 0 when the peer closed, -1 on an error.
  long Recv(void* buffer, size_t count);
  // Waits until data (or end of stream) can be read: 1 readable, 0 time-out,
  // -1 error or closed socket.
  int WaitReadable(std::chrono::milliseconds wait);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  // poll() for `events` up to `wait`: 1 ready, 0 time-out, -1 error.
  int WaitFor(short events, std::chrono::milliseconds wait);

  int fd_ = -1;
};
