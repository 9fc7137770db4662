#pragma once

#include <QtGlobal>

// A disk that fails writes when told to, for the tests of a full disk or one that cannot write, which must
// run as any user: mounting a small disk needs root. While one lives it stands between the engine and every
// file the engine opens (the data file, its journal, a backup it rebuilds), and under every SaveFile (report
// pages, downloads, QV.INI); the program's open connection is opened again through it at once. Writes reach
// the files as ever until it is told which to fail.
class FailingDisk {
public:
    // A full disk (SQLITE_FULL to the engine, ENOSPC to a SaveFile), or one that cannot write
    // (SQLITE_IOERR_WRITE, EIO).
    enum Failure { Full, WriteError };

    FailingDisk();
    // Writes go through again; a connection opened meanwhile stays usable.
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // The nth write from now (1: the next one) fails, alone: the writes after it go through.
    void failWrite(int n, Failure failure = WriteError);
    // The writes from now take bytes more, the last of them in part, as a disk that fills up would; every
    // write after that fails.
    void fillAfter(qint64 bytes, Failure failure = Full);
    // Every write goes through again.
    void heal();
    // The writes since it was last told what to fail, and how many of them failed.
    int writes() const;
    int failed() const;
};
