#include "boundary/pc/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "boundary/pc/beside.h"
#include "boundary/pc/runtime.h"
#include "boundary/pc/text.h"

namespace pc {

namespace {

constexpr int CtrlZ = 26;
constexpr size_t LineLimit = 255;

int OpenFailure(int error, bool forWriting) {
    switch (error) {
        case ENOENT: return forWriting ? rte::PathNotFound : rte::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return rte::PathNotFound;
        default: return rte::AccessDenied;  // EACCES, EISDIR, EROFS, EPERM and the rest
    }
}

}  // namespace

std::string LocalPath(const std::string& dosPath) {
    const size_t cut = dosPath.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? dosPath : dosPath.substr(cut + 1);
    if (name == "." || name == ".." || name.find('\0') != std::string::npos) return "";
    return name;
}

TextFile::~TextFile() { CloseKeepingData(); }

// Naming does no input or output: it takes effect even while a result is pending. A file
// still open is closed first, and what it could not write is reported as Close would.
void TextFile::Assign(const std::string& dosPath) {
    const bool closed = CloseKeepingData();
    path_ = dosPath;
    assigned_ = true;
    if (!closed) {
        Fail(rte::DiskWrite);
        CheckIo();
    }
}

void TextFile::Reset() {
    if (Ready()) {
        if (!assigned_) Fail(rte::NotAssigned);
        else Open(false);
    }
    CheckIo();
}

void TextFile::Rewrite() {
    if (Ready()) {
        if (!assigned_) Fail(rte::NotAssigned);
        else Open(true);
    }
    CheckIo();
}

void TextFile::Close() {
    if (Ready()) {
        if (!assigned_) Fail(rte::NotAssigned);
        else if (file_ == nullptr) Fail(rte::NotOpen);
        else if (!CloseKeepingData()) Fail(rte::DiskWrite);
    }
    CheckIo();
}

bool TextFile::Eof() {
    bool atEnd = true;  // a pending or new failure reads as the end, so no read loop hangs
    if (Ready() && Usable(false)) {
        const int next = Peek();
        atEnd = next == EOF || next == CtrlZ;
    }
    CheckIo();
    return atEnd;
}

void TextFile::ReadLn(std::string& line) {
    line.clear();
    if (Ready() && Usable(false)) {
        for (;;) {
            const int c = std::getc(file_);
            if (c == EOF) {
                if (std::ferror(file_)) Fail(rte::DiskRead);
                break;
            }
            if (c == CtrlZ) {  // the end of the text: it stays for Eof
                std::ungetc(c, file_);
                break;
            }
            if (c == '\r') {
                if (Peek() == '\n') std::getc(file_);
                break;
            }
            if (c == '\n') break;
            if (line.size() < LineLimit) line += static_cast<char>(c);
        }
    }
    CheckIo();
}

void TextFile::Write(const std::string& cp866) {
    if (Ready() && Usable(true)) Put(cp866);
    CheckIo();
}

void TextFile::Write(int64_t value, int width) { Write(FormatInt(value, width)); }

// Every line goes to the disk at once: a full disk is reported at the line that did not fit.
void TextFile::WriteLn() {
    if (Ready() && Usable(true)) {
        Put("\r\n");
        if (Ready() && std::fflush(file_) != 0) WriteFailed();
    }
    CheckIo();
}

void TextFile::WriteLn(const std::string& cp866) {
    Write(cp866);
    WriteLn();
}

bool TextFile::Ready() const { return !IoErrorPending(); }

bool TextFile::Usable(bool forWriting) {
    if (!assigned_) Fail(rte::NotAssigned);
    else if (file_ == nullptr) Fail(rte::NotOpen);
    else if (writing_ != forWriting) Fail(forWriting ? rte::NotOpenForOutput : rte::NotOpenForInput);
    return Ready();
}

void TextFile::Fail(int number) { SetIoError(number); }

void TextFile::WriteFailed() {
    writeFailed_ = true;
    Fail(rte::DiskWrite);
}

void TextFile::Put(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) WriteFailed();
}

int TextFile::Peek() {
    const int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) Fail(rte::DiskRead);
        return EOF;
    }
    std::ungetc(c, file_);
    return c;
}

// Reopening closes what is open first, keeping what was written.
void TextFile::Open(bool forWriting) {
    if (!CloseKeepingData()) {
        Fail(rte::DiskWrite);
        return;
    }
    const std::string name = LocalPath(path_);
    if (name.empty()) {
        Fail(rte::PathNotFound);
        return;
    }
    writing_ = forWriting;
    if (forWriting) OpenForWriting(name);
    else OpenForReading(name);
}

// Only a plain file is read: the open never waits for a pipe's writer, and a device is refused
// as a folder is.
void TextFile::OpenForReading(const std::string& name) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(OpenFailure(errno, false));
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        Fail(rte::AccessDenied);
        return;
    }
    Attach(fd, "rb");
}

// A new or plain file, or one a link leads to, is written beside its name and takes the name at
// Close. Anything else under the name (a folder, a named pipe, a device) is refused unopened.
void TextFile::OpenForWriting(const std::string& name) {
    const WriteTarget target = FindWriteTarget(name);
    if (!target.Writable()) {
        Fail(target.error != 0 ? OpenFailure(target.error, true) : rte::AccessDenied);
        return;
    }
    const int fd = CreateBeside(target.path, temporary_);
    if (fd < 0) {
        Fail(OpenFailure(errno, true));
        return;
    }
    if (target.exists) fchmod(fd, target.permissions);  // a rewritten file keeps its permissions
    name_ = target.path;
    Attach(fd, "wb");
}

void TextFile::Attach(int fd, const char* mode) {
    file_ = fdopen(fd, mode);
    if (file_ != nullptr) return;
    Fail(OpenFailure(errno, writing_));
    close(fd);
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

// False when what was written could not all reach the file under its name; a file written beside
// its name is then dropped, and the name keeps what it held.
bool TextFile::CloseKeepingData() {
    if (file_ == nullptr) return true;
    const bool flushed = std::fclose(file_) == 0;  // flushes what is buffered
    file_ = nullptr;
    const bool whole = flushed && !writeFailed_;
    writeFailed_ = false;
    if (!writing_) return true;
    const bool named = whole && std::rename(temporary_.c_str(), name_.c_str()) == 0;
    if (!named) unlink(temporary_.c_str());
    temporary_.clear();
    return named;
}

}  // namespace pc
