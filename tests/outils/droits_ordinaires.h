// Test support: while alive, the calling thread obeys the files' permission bits as an ordinary
// user does, even when the tests run as root: the capabilities that let root read and list any
// folder (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave the thread's effective set and come back at
// the end. A folder of mode 0 then cannot be listed, as for another user's private folder.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tam_tests {

class DroitsOrdinaires {
public:
    DroitsOrdinaires() {
        entete_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &entete_, avant_) != 0) return;
        __user_cap_data_struct apres[2] = {avant_[0], avant_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) apres[cap / 32].effective &= ~(1u << (cap % 32));
        lu_ = ::syscall(SYS_capset, &entete_, apres) == 0;
    }
    ~DroitsOrdinaires() {
        if (lu_) ::syscall(SYS_capset, &entete_, avant_);
    }
    DroitsOrdinaires(const DroitsOrdinaires&) = delete;
    DroitsOrdinaires& operator=(const DroitsOrdinaires&) = delete;

private:
    __user_cap_header_struct entete_{};
    __user_cap_data_struct avant_[2]{};
    bool lu_ = false;
};

} // namespace tam_tests
