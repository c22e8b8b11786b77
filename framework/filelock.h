#pragma once

#include <QString>

namespace fw {

// An exclusive lock on a file, held by the operating system for as long as this object keeps the
// file open. The system drops it when the object releases it or when the process ends, however it
// ends (a crash, kill -9, a power cut): no lock outlives its holder, and what the file holds plays
// no part in who holds it. The holder writes its process number into the file, for people and
// tests to read; nobody decides anything by it. A file that also has other names (hard links), or
// another file mounted over the path, is locked all the same but never emptied or written: its
// bytes are another file's too.
//
// The lock belongs to this one opening of the file, not to the process: a second FileLock on the
// same file is refused while the first holds it, in this process as in any other, and once the
// first is released the file can be locked again at once.
//
// Only a plain file is used. The path is opened without following a symbolic link and without
// waiting on a FIFO; a folder, a symbolic link (whether or not it leads anywhere), a FIFO, a socket
// or a device there makes the lock unusable, and it is left as it is. A missing file is made,
// readable and writable by its owner alone.
class FileLock {
public:
    enum class State {
        Held,          // this object holds the lock
        HeldElsewhere, // another opening of the file holds it (another process, another FileLock)
        Unusable,      // the path holds what cannot be locked; Reason() says why
        CannotBeMade,  // there is no file and none can be made (a folder or file system that
                       // cannot be written); Reason() says why
        Released,      // this object held the lock and has let it go
    };

    // Tries once and at once: never waits for a holder.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return m_state; }
    bool IsHeld() const { return m_state == State::Held; }
    // Why the lock is Unusable or CannotBeMade, as the end of a sentence that starts with the
    // path ("is a folder, not a file."); empty otherwise.
    const QString& Reason() const { return m_reason; }
    const QString& Path() const { return m_path; }
    // Whether this object holds the lock on the file that is at `path` now: told by what the file
    // is (device and inode), as many paths name one file and one path may come to name another.
    bool Locks(const QString& path) const;

    // Drops the lock now (the file stays: removing it would let a start that opened it just
    // before lock a file that no longer has a name, beside one that locks its successor).
    void Release();

    // The process that holds the lock on `path`, as written in the file: 0 when nobody holds it,
    // -1 when it is held but the file does not (yet) name a process, as a file with other names
    // never does. Asking takes no lock, so it never keeps a start out.
    static qint64 Holder(const QString& path);

private:
    QString m_path;
    QString m_reason;
    State m_state = State::Unusable;
    int m_fd = -1;
};

} // namespace fw
