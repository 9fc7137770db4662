#include "FailingDisk.h"

#include "data/cConnection.h"
#include "platform/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// What the disk lets through. The by-page backup copies on a thread of its own, hence the lock.
struct Disk {
    std::mutex mutex;
    FailingDisk::Failure failure = FailingDisk::Full;
    int failAt = 0;   // the write that fails alone, counted from 1; 0 for none
    qint64 room = -1; // the bytes writes may still take; -1 for no end
    int writes = 0;
    int failed = 0;

    // How much of a write of size bytes reaches the file: all of it, or less, and then the write fails with
    // *failure.
    qint64 admit(qint64 size, FailingDisk::Failure* failure) {
        const std::lock_guard lock(mutex);
        ++writes;
        qint64 allowed = size;
        if (writes == failAt) {
            allowed = 0;
        } else if (room >= 0) {
            allowed = std::min(size, room);
            room -= allowed;
        }
        if (allowed < size)
            ++failed;
        *failure = this->failure;
        return allowed;
    }
    void set(int at, qint64 bytes, FailingDisk::Failure kind) {
        const std::lock_guard lock(mutex);
        failAt = at;
        room = bytes;
        failure = kind;
        writes = failed = 0;
    }
};

Disk& disk() {
    static Disk d;
    return d;
}

// ---- the engine's side: a file system over the engine's own ----

sqlite3_vfs* underlying() {
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// The engine's file of the underlying file system follows ours in the memory the engine gives.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

const sqlite3_io_methods* methods(sqlite3_file* f) {
    return real(f)->pMethods;
}

int failingWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    FailingDisk::Failure failure;
    const qint64 allowed = disk().admit(amount, &failure);
    if (allowed == amount)
        return methods(f)->xWrite(real(f), data, amount, offset);
    // As the engine's own file system answers a write cut short: the part that fitted is on the disk.
    if (allowed > 0)
        methods(f)->xWrite(real(f), data, int(allowed), offset);
    return failure == FailingDisk::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = [](sqlite3_file* f) { return methods(f)->xClose(real(f)); },
    .xRead = [](sqlite3_file* f, void* buffer, int amount,
                sqlite3_int64 offset) { return methods(f)->xRead(real(f), buffer, amount, offset); },
    .xWrite = failingWrite,
    .xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return methods(f)->xTruncate(real(f), size); },
    .xSync = [](sqlite3_file* f, int flags) { return methods(f)->xSync(real(f), flags); },
    .xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return methods(f)->xFileSize(real(f), size); },
    .xLock = [](sqlite3_file* f, int level) { return methods(f)->xLock(real(f), level); },
    .xUnlock = [](sqlite3_file* f, int level) { return methods(f)->xUnlock(real(f), level); },
    .xCheckReservedLock = [](sqlite3_file* f,
                             int* reserved) { return methods(f)->xCheckReservedLock(real(f), reserved); },
    .xFileControl = [](sqlite3_file* f, int op, void* arg) { return methods(f)->xFileControl(real(f), op, arg); },
    .xSectorSize = [](sqlite3_file* f) { return methods(f)->xSectorSize(real(f)); },
    .xDeviceCharacteristics = [](sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(real(f)); },
    .xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                  void volatile** out) { return methods(f)->xShmMap(real(f), region, size, extend, out); },
    .xShmLock = [](sqlite3_file* f, int offset, int n,
                   int flags) { return methods(f)->xShmLock(real(f), offset, n, flags); },
    .xShmBarrier = [](sqlite3_file* f) { methods(f)->xShmBarrier(real(f)); },
    .xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return methods(f)->xShmUnmap(real(f), deleteFlag); },
    .xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount,
                 void** out) { return methods(f)->xFetch(real(f), offset, amount, out); },
    .xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset,
                   void* page) { return methods(f)->xUnfetch(real(f), offset, page); },
};

// Registered once, and kept after the last FailingDisk: the files opened through it stay in use.
sqlite3_vfs* failingFiles() {
    static sqlite3_vfs* const vfs = [] {
        static sqlite3_vfs failing = *underlying();
        failing.zName = "quorvanti-failing-disk";
        failing.szOsFile = int(sizeof(File)) + underlying()->szOsFile;
        failing.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            file->real->pMethods = nullptr;
            const int rc = underlying()->xOpen(underlying(), name, file->real, flags, outFlags);
            // The engine closes a file whose methods are set, whatever the opening answered.
            file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
            return rc;
        };
        failing.pNext = nullptr;
        sqlite3_vfs_register(&failing, 0);
        return &failing;
    }();
    return vfs;
}

// ---- the SaveFile's side ----

ssize_t failingSaveFileWrite(int fd, const void* data, size_t size) {
    FailingDisk::Failure failure;
    const qint64 allowed = disk().admit(qint64(size), &failure);
    if (allowed == 0 && size > 0) {
        errno = failure == FailingDisk::Full ? ENOSPC : EIO;
        return -1;
    }
    return ::write(fd, data, size_t(allowed));
}

void reopenProgramsConnection() {
    if (gConnection && gConnection->getConnection()) {
        gConnection->CloseConnection();
        gConnection->openAccessConnection();
    }
}

} // namespace

FailingDisk::FailingDisk() {
    heal();
    sqlite3_vfs_register(failingFiles(), 1);
    setSaveFileWriter(failingSaveFileWrite);
    reopenProgramsConnection();
}

FailingDisk::~FailingDisk() {
    heal();
    sqlite3_vfs_register(underlying(), 1);
    setSaveFileWriter(nullptr);
}

void FailingDisk::failWrite(int n, Failure failure) {
    disk().set(n, -1, failure);
}

void FailingDisk::fillAfter(qint64 bytes, Failure failure) {
    disk().set(0, bytes, failure);
}

void FailingDisk::heal() {
    disk().set(0, -1, Full);
}

int FailingDisk::writes() const {
    const std::lock_guard lock(disk().mutex);
    return disk().writes;
}

int FailingDisk::failed() const {
    const std::lock_guard lock(disk().mutex);
    return disk().failed;
}
