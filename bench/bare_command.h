/* The floor of the send command: the same system calls, written bare in C. Each function that
 * can fail returns 0 (or a descriptor) on success and minus errno on failure. */
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
extern "C" {
#else
#include <stddef.h>
#include <stdint.h>
#endif

/* socket + setsockopt(SO_BROADCAST, 0), as the command opens its socket. */
int bare_open_socket(void);
/* One sendto of the bytes to 127.0.0.1 at the port. */
int bare_send_to(int fd, const char* text, size_t length, uint16_t port);
/* shutdown + close, as the command closes its socket. */
void bare_close_socket(int fd);
/* The whole command: open, send once, close. */
int bare_send_command(const char* text, size_t length, uint16_t port);

#ifdef __cplusplus
}
#endif
