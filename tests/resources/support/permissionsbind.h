#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Lets file permissions bind this process also when it runs as the superuser, as CI does: drops
// its rights to pass over them, from what it may use and from what access() asks about. It then
// meets another user's file of mode 600 as an ordinary user does. True when they bind. Meant for
// a forked child, or a test process's last use of files.
inline bool letPermissionsBind()
{
    if (::geteuid() != 0)
        return true;
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 passing = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~passing;
    data[0].permitted &= ~passing;
    data[0].inheritable &= ~passing;
    return ::syscall(SYS_capset, &header, data) == 0;
}
