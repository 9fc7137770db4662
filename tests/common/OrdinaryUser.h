#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, this thread meets the rights of files and folders as an ordinary user does: root's overriding of
// them is put aside (taken from the effective capabilities, kept in the permitted ones, so it comes back). Tests run
// as root; a folder made read-only by chmod then refuses this program as it refuses any user. As another user it
// does nothing. Threads started meanwhile inherit it.
class OrdinaryUser {
public:
    OrdinaryUser() {
        if (::geteuid() != 0)
            return;
        if (!read(m_was))
            return;
        __user_cap_data_struct now[2] = {m_was[0], m_was[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            now[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = write(now);
    }
    ~OrdinaryUser() {
        if (m_dropped)
            write(m_was);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False where root's rights could not be put aside.
    bool ok() const { return ::geteuid() != 0 || m_dropped; }

private:
    static bool read(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    __user_cap_data_struct m_was[2] = {};
    bool m_dropped = false;
};
