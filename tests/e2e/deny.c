// Runs a program to which the kernel refuses one kind of resource, everything else left as it
// is:
//   deny udp-socket PROGRAM [ARGUMENT...]
//     socket(AF_INET, SOCK_DGRAM, ...) fails with EACCES, as where a policy forbids the program
//     the network;
//   deny threads PROGRAM [ARGUMENT...]
//     a new thread fails with EAGAIN, as when the user's processes are at their limit.

#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
#define NATIVE_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define NATIVE_ARCH AUDIT_ARCH_AARCH64
#else
#error "no seccomp architecture known for this target"
#endif

// The type argument also carries SOCK_CLOEXEC and SOCK_NONBLOCK above these bits.
#define SOCKET_TYPE_BITS 0xf

#define ARGUMENT_LOW(n) (offsetof(struct seccomp_data, args) + (n) * sizeof(__u64))
#define LOAD(what) BPF_STMT(BPF_LD | BPF_W | BPF_ABS, what)
#define ALLOW BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)
#define FAIL(error) BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error))

static struct sock_filter udp_socket[] = {
    LOAD(offsetof(struct seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NATIVE_ARCH, 0, 7),
    LOAD(offsetof(struct seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 5),
    LOAD(ARGUMENT_LOW(0)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET, 0, 3),
    LOAD(ARGUMENT_LOW(1)),
    BPF_STMT(BPF_ALU | BPF_AND | BPF_K, SOCKET_TYPE_BITS),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SOCK_DGRAM, 1, 0),
    ALLOW,
    FAIL(EACCES),
};

// clone3 passes its flags in memory, out of a filter's reach: refused as unknown, it makes the
// C library fall back to clone, whose flags the filter reads. New processes are still allowed.
static struct sock_filter threads[] = {
    LOAD(offsetof(struct seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NATIVE_ARCH, 0, 7),
    LOAD(offsetof(struct seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 3, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 4),
    LOAD(ARGUMENT_LOW(0)),
    BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 1, 2),
    FAIL(ENOSYS),
    FAIL(EAGAIN),
    ALLOW,
};

static int deny(struct sock_filter* filter, unsigned short length) {
  struct sock_fprog program = {.len = length, .filter = filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    return -1;
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

int main(int argc, char* argv[]) {
  int denied = -1;
  if (argc >= 3 && strcmp(argv[1], "udp-socket") == 0)
    denied = deny(udp_socket, sizeof udp_socket / sizeof udp_socket[0]);
  else if (argc >= 3 && strcmp(argv[1], "threads") == 0)
    denied = deny(threads, sizeof threads / sizeof threads[0]);
  else {
    fprintf(stderr, "usage: %s udp-socket|threads PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  if (denied != 0) {
    perror("seccomp filter");
    return 2;
  }
  execv(argv[2], argv + 2);
  perror(argv[2]);
  return 2;
}
