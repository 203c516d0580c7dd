// Text files of the run time, under its input/output check (runtime.h): every operation does
// nothing while an error is pending; with checking on a failure ends the program with the
// run-time error report at once. A file written anew takes its name only when it is closed, whole:
// another run writing the same name at the same time never mixes into it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "boundary/pc/runtime.h"

namespace pc {

// A drive-letter path such as "D:\lab\bin\result1.txt" names a file in the current directory by its
// own name: "result1.txt". Empty when no usable name is left ("", ".", "..", a NUL inside).
std::string LocalPath(const std::string& dosPath);

class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();  // closes what is open, keeping written data unless a write failed

    void Assign(const std::string& dosPath);
    void Reset();    // open a plain file for reading; anything else is refused
    void Rewrite();  // open for writing a new file that replaces the old at Close;
                     // a name that holds no plain file (a pipe, a device) is refused
    void Close();
    bool Eof();                      // at the end or at a Ctrl-Z
    void ReadLn(std::string& line);  // up to 255 characters; CR, CR LF or LF end it; the rest dropped
    void Write(const std::string& cp866);
    void Write(int64_t value, int width = 0);
    void WriteLn();  // CR LF
    void WriteLn(const std::string& cp866);

private:
    bool Ready() const;            // no error pending
    bool Usable(bool forWriting);  // assigned, open, and open the right way; else a failure
    void Open(bool forWriting);
    void OpenForReading(const std::string& name);
    void OpenForWriting(const std::string& name);
    void Attach(int fd, const char* mode);
    bool CloseKeepingData();
    void Fail(int number);
    void WriteFailed();
    void Put(const std::string& bytes);
    int Peek();

    std::string path_;
    bool assigned_ = false;
    std::FILE* file_ = nullptr;
    bool writing_ = false;
    std::string name_;          // the file it replaces at Close: its own name, or a link's file
    std::string temporary_;     // where it is written until Close
    bool writeFailed_ = false;  // then Close drops it rather than give it its name
};

}  // namespace pc
