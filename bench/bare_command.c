#include "bare_command.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int bare_open_socket(void) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -errno;
  const int off = 0;
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &off, sizeof off) != 0) {
    const int error = errno;
    close(fd);
    return -error;
  }
  return fd;
}

int bare_send_to(int fd, const char* text, size_t length, uint16_t port) {
  struct sockaddr_in address = {0};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const ssize_t sent =
      sendto(fd, text, length, 0, (const struct sockaddr*)&address, sizeof address);
  return sent < 0 ? -errno : 0;
}

void bare_close_socket(int fd) {
  shutdown(fd, SHUT_WR);
  close(fd);
}

int bare_send_command(const char* text, size_t length, uint16_t port) {
  const int fd = bare_open_socket();
  if (fd < 0)
    return fd;
  const int result = bare_send_to(fd, text, length, port);
  bare_close_socket(fd);
  return result;
}
