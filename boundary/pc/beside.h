// Files written beside their names: a run writes a file under a temporary name of its own in the
// same folder, NAME.PID-N.tmp, and renames it onto NAME when whole, so that nobody reads half a
// file under the name and a failed write leaves the old file as it was. A run that dies before
// its rename leaves its temporary behind; the next run that writes NAME removes it.
#pragma once

#include <string>
#include <sys/types.h>

namespace pc {

// The file that writing a name replaces, or why the name is not written.
struct WriteTarget {
    std::string path;     // the name, or the plain file a link under it leads to
    bool exists = false;  // then permissions are the old file's, for the new one to keep
    mode_t permissions = 0;
    int error = 0;         // the system's reason the name is not written (EISDIR for a folder)
    mode_t otherKind = 0;  // or the type of the file of another kind under it (a named pipe...)
    bool Writable() const { return error == 0 && otherKind == 0; }
};

// Nothing under the name, a plain file that may be written, or a link that leads to one can be
// written; a folder, a named pipe, a device or a socket is refused without being opened, so
// nothing waits for a pipe's other end.
WriteTarget FindWriteTarget(const std::string& name);

// "a named pipe", "a device", "a socket", "a folder": a file type in words, for messages.
std::string KindOfFile(mode_t type);

// Makes a temporary beside name, open for writing, with the permissions of a plain new file;
// returns its descriptor and sets temporary to its path, or returns -1 with errno set. The
// temporaries of name left by runs no longer alive are removed first.
int CreateBeside(const std::string& name, std::string& temporary);

// Removes the temporaries NAME.PID-N.tmp beside name whose run PID is no longer alive (and is
// not this one); other files are left alone.
void RemoveDeadTemporaries(const std::string& name);

}  // namespace pc
