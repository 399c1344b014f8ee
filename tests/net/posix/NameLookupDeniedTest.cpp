#include <gtest/gtest.h>
#include <netdb.h>

#include "net/HostResolution.h"
#include "net/IdException.h"

// These run only with every name lookup made to fail (see CMakeLists), together with the other
// network tests, which thereby show that they need no lookup.
namespace {

TEST(NameLookupDenied, TheSystemResolverAnswersNoName) {
  addrinfo* found = nullptr;
  ASSERT_EQ(getaddrinfo("localhost", nullptr, nullptr, &found), EAI_NONAME)
      << "the name lookup is not denied";
}

// Neither "localhost" in some case nor four decimal numbers from 0 to 255 between dots: a
// trailing dot makes a name, even of an address.
TEST(NameLookupDenied, AnyOtherHostIsLookedUpByName) {
  for (const char* host : {"1.2.3.4.5", "1.2.3", "256.0.0.1", "1..2.3", " 1.2.3.4", "1.2.3.4 ",
                           "0001.2.3.4", "1.2.3.+4", "localhost.", "127.0.0.1."}) {
    SCOPED_TRACE(host);
    try {
      ResolveHost(host, Id_IPv4);
      ADD_FAILURE() << "taken for a dotted IPv4 address";
    } catch (const EIdSocketError& error) {
      EXPECT_EQ(error.LastError(), 11001) << "the denied lookup's answer";
    }
  }
}

}  // namespace
