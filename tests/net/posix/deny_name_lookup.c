// Preloaded into a test program: every name lookup fails as for a name that no one knows, so the
// tests that pass under it made none. Without it the system resolver would answer "localhost",
// in any case, from /etc/hosts, and a lookup made by mistake would go unseen.

#include <netdb.h>
#include <stddef.h>

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                struct addrinfo** found) {
  (void)node;
  (void)service;
  (void)hints;
  *found = NULL;
  return EAI_NONAME;
}
