#include "boundary/files.h"

#include <sys/stat.h>

#include <cerrno>

#include "boundary/console.h"
#include "boundary/machine.h"
#include "boundary/text.h"

namespace pc {

namespace {

// The run time's input/output result: the first failure, until IOResult takes it.
int pendingResult = 0;
bool checking = true;

constexpr int kCtrlZ = 26;
constexpr size_t kLineLimit = 255;

int OpenFailure(int error, bool forWriting) {
    switch (error) {
    case ENOENT: return forWriting ? rte::PathNotFound : rte::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return rte::PathNotFound;
    default: return rte::AccessDenied;   // EACCES, EISDIR, EROFS, EPERM and the rest
    }
}

}  // namespace

void SetIoChecking(bool on) { checking = on; }

uint16_t IOResult() {
    const int result = pendingResult;
    pendingResult = 0;
    return static_cast<uint16_t>(result);
}

void SetIoError(int number) {
    if (pendingResult == 0) pendingResult = number;
}

bool IoErrorPending() { return pendingResult != 0; }

void CheckIo() {
    if (checking && pendingResult != 0) {
        const int number = pendingResult;
        pendingResult = 0;
        RuntimeError(number);
    }
}

void ResetIoState() {
    pendingResult = 0;
    checking = true;
}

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
        else Open("rb");
    }
    CheckIo();
}

void TextFile::Rewrite() {
    if (Ready()) {
        if (!assigned_) Fail(rte::NotAssigned);
        else Open("wb");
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
    bool atEnd = true;   // a pending or new failure reads as the end, so no read loop hangs
    if (Ready() && Usable(false)) {
        const int next = Peek();
        atEnd = next == EOF || next == kCtrlZ;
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
            if (c == kCtrlZ) {   // the end of the text: it stays for Eof
                std::ungetc(c, file_);
                break;
            }
            if (c == '\r') {
                if (Peek() == '\n') std::getc(file_);
                break;
            }
            if (c == '\n') break;
            if (line.size() < kLineLimit) line += static_cast<char>(c);
        }
    }
    CheckIo();
}

void TextFile::Write(const std::string& cp866) {
    if (Ready() && Usable(true)) Put(cp866);
    CheckIo();
}

void TextFile::Write(int64_t value, int width) { Write(FormatInt(value, width)); }

void TextFile::Write(double value, int width, int decimals) {
    Write(FormatReal(value, width, decimals));
}

// Every line goes to the disk at once: a full disk is reported at the line that did not fit.
void TextFile::WriteLn() {
    if (Ready() && Usable(true)) {
        Put("\r\n");
        if (Ready() && std::fflush(file_) != 0) Fail(rte::DiskWrite);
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

void TextFile::Put(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(rte::DiskWrite);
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
void TextFile::Open(const char* mode) {
    if (!CloseKeepingData()) {
        Fail(rte::DiskWrite);
        return;
    }
    const std::string path = LocalPath(path_);
    if (path.empty()) {
        Fail(rte::PathNotFound);
        return;
    }
    writing_ = mode[0] == 'w';
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) {
        Fail(OpenFailure(errno, writing_));
        return;
    }
    struct stat info {};
    if (!writing_ && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        Fail(rte::AccessDenied);
        return;
    }
    file_ = file;
}

// False when what was written could not all reach the file.
bool TextFile::CloseKeepingData() {
    if (file_ == nullptr) return true;
    const bool closed = std::fclose(file_) == 0;   // flushes what is buffered
    file_ = nullptr;
    return closed || !writing_;
}

}  // namespace pc
