// Text files of the run time: bytes on the disk, line reading, and the input/output result.
#include "boundary/pc/files.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "boundary/frontends/headless.h"
#include "boundary/pc/console.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/text.h"
#include "testing/child_process.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace {

// Every test works in a fresh temporary directory, which is the current directory, with
// checking off unless it says otherwise.
class Files : public InTempFolder {
protected:
    // The tests look at files and at IOResult, so the machine gets an empty script and no streams.
    // Checking goes off once the machine has started, and a failure then stays as a result to be
    // taken instead of ending the program.
    void SetUp() override {
        EnterDir();
        pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr}));
        pc::SetIoChecking(false);
    }

    static std::string Contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the test goes on.
    static void Make(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Lists whatever is in the current folder, so a temporary left beside a table makes the
    // comparison fail.
    static std::set<std::string> Entries() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
        return names;
    }
    // The mask keeps the permission, set-id and sticky bits and leaves out the file type.
    static mode_t Permissions(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
        return info.st_mode & 07777;
    }
    static std::vector<std::string> ReadAll(const std::string& name) {
        pc::TextFile f;
        f.Assign(name);
        f.Reset();
        std::vector<std::string> lines;
        // The guard stops after 100 lines, so an Eof that stays false gives a wrong list rather
        // than a hang.
        for (int guard = 0; !f.Eof() && guard < 100; ++guard) {
            std::string line;
            f.ReadLn(line);
            lines.push_back(line);
        }
        f.Close();
        return lines;
    }
};

TEST_F(Files, WritesCodePageBytesWithCrLfAndReadsThemBack) {
    {
        pc::TextFile f;
        // The drive and folders are dropped: the file appears in the current folder as
        // result1.txt.
        f.Assign("D:\\lab\\bin\\result1.txt");
        f.Rewrite();
        f.WriteLn(pc::CP("линия(") + "0,0,8,2)");
        f.Write(int64_t{7});
        f.Write("  (");
        f.Write(pc::FormatReal(-0.0625, 0, 3));
        f.Write(",");
        f.Write(pc::FormatReal(0.5625, 0, 3));
        f.Write(int64_t{-3}, 4);
        f.WriteLn();
        f.WriteLn("");
        f.Close();
    }
    // The first word is five letters of one byte each in the code page. A width of 4 pads -3 with
    // two blanks, and with three decimals the ties -0.0625 and 0.5625 round away from zero, to
    // -0.063 and 0.563.
    const std::string expected = "\xAB\xA8\xAD\xA8\xEF(0,0,8,2)\r\n7  (-0.063,0.563  -3\r\n\r\n";
    EXPECT_EQ(Contents("result1.txt"), expected);
    EXPECT_EQ(ReadAll("result1.txt"),
              (std::vector<std::string>{"\xAB\xA8\xAD\xA8\xEF(0,0,8,2)", "7  (-0.063,0.563  -3", ""}));
    EXPECT_EQ(pc::IOResult(), 0);
}

TEST_F(Files, LineEndsAndTheEndOfText) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    // CR, LF and CR LF each end one line: in a, CR, CR, LF, b the first CR ends a and the CR LF
    // ends an empty line. A line end that closes the text starts no further line. Some literals
    // are split after \x1A because c and d are hexadecimal digits and would be taken into the
    // escape.
    const Case cases[] = {
        {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
        {"a\n\nb\n", {"a", "", "b"}},  // lone LF, as today's editors write
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"ab\r\n\x1A"
         "cd\r\n",
         {"ab"}},  // Ctrl-Z ends the text
        {"ab\x1A"
         "cd",
         {"ab"}},
        {"\x1A", {}},
    };
    for (const Case& c : cases) {
        Make("data.txt", c.bytes);
        EXPECT_EQ(ReadAll("data.txt"), c.lines) << c.bytes;
    }
    EXPECT_EQ(pc::IOResult(), 0);
}

// The 45 characters past the 255th are dropped and do not turn up as a line of their own. A line
// of exactly 255 stays whole, and the last line needs no line end.
TEST_F(Files, LongLinesKeep255Characters) {
    Make("data.txt", std::string(300, 'x') + "\r\n" + std::string(255, 'y') + "\nend");
    EXPECT_EQ(ReadAll("data.txt"), (std::vector<std::string>{std::string(255, 'x'), std::string(255, 'y'), "end"}));
}

TEST_F(Files, RewriteTruncatesAndTheDestructorKeepsWhatWasWritten) {
    Make("result.txt", "old contents that are longer\r\n");
    {
        pc::TextFile f;
        f.Assign("D:\\lab\\bin\\result.txt");
        f.Rewrite();
        f.Write("new");
    }  // not closed: going out of scope closes it
    EXPECT_EQ(Contents("result.txt"), "new");
    EXPECT_EQ(pc::IOResult(), 0);
}

TEST_F(Files, LocalPathTakesTheFilesOwnName) {
    struct Case {
        std::string fixed, local;
    };
    // The name is what follows the last backslash, slash or colon. Where that is empty, a dot, two
    // dots or holds a NUL, the answer is empty. The length 3 is given because a plain literal
    // would stop at the NUL.
    const Case cases[] = {
        {"D:\\lab\\bin\\result1.txt", "result1.txt"},
        {"d:\\lab\\bin\\result4.txt", "result4.txt"},
        {"data.txt", "data.txt"},
        {"d:result.txt", "result.txt"},
        {"../up/x.txt", "x.txt"},
        {"D:\\lab\\", ""},
        {"", ""},
        {".", ""},
        {"D:\\..", ""},
        {std::string("a\0b", 3), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::LocalPath(c.fixed), c.local) << c.fixed;
}

TEST_F(Files, OpenFailuresAndMisuseGiveTheirNumbers) {
    // A folder under this name makes both Reset and Rewrite fail with 5 in the cases below.
    ASSERT_EQ(mkdir("result2.txt", 0755), 0);
    struct Case {
        const char* what;
        void (*run)();
        int result;
    };
    // In each case f goes out of scope before the result is taken, so its destructor must leave
    // the first error in place. The misuse numbers differ by state: 102 without a name, 103 when
    // not open, 104 for reading a file open for writing, and 105 for the reverse.
    const Case cases[] = {
        {"reset of a missing file",
         [] {
             pc::TextFile f;
             f.Assign("D:\\lab\\bin\\absent.txt");
             f.Reset();
         },
         2},
        {"a name with no file part",
         [] {
             pc::TextFile f;
             f.Assign("D:\\lab\\");
             f.Rewrite();
         },
         3},
        {"reset of a directory",
         [] {
             pc::TextFile f;
             f.Assign("result2.txt");
             f.Reset();
         },
         5},
        {"rewrite of a directory",
         [] {
             pc::TextFile f;
             f.Assign("result2.txt");
             f.Rewrite();
         },
         5},
        {"unassigned",
         [] {
             pc::TextFile f;
             f.Reset();
         },
         102},
        {"write before opening",
         [] {
             pc::TextFile f;
             f.Assign("x.txt");
             f.Write("a");
         },
         103},
        {"close twice",
         [] {
             pc::TextFile f;
             f.Assign("x.txt");
             f.Rewrite();
             f.Close();
             f.Close();
         },
         103},
        {"eof of a file being written",
         [] {
             pc::TextFile f;
             f.Assign("x.txt");
             f.Rewrite();
             f.Eof();
         },
         104},
        {"read of a file being written",
         [] {
             pc::TextFile f;
             f.Assign("x.txt");
             f.Rewrite();
             std::string s;
             f.ReadLn(s);
         },
         104},
        {"write of a file being read",
         [] {
             pc::TextFile f;
             f.Assign("x.txt");
             f.Rewrite();
             f.Close();
             f.Reset();
             f.WriteLn("a");
         },
         105},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(pc::IOResult(), c.result) << c.what;
        EXPECT_EQ(pc::IOResult(), 0) << c.what << ": taking the result clears it";
    }
}

TEST_F(Files, APendingResultStopsEveryOperationUntilTaken) {
    pc::TextFile missing;
    missing.Assign("absent.txt");
    missing.Reset();
    EXPECT_TRUE(missing.Eof());  // a failed file reads as ended, so no read loop hangs

    pc::TextFile out;
    out.Assign("result.txt");
    out.Rewrite();  // does nothing: nothing is created
    EXPECT_NE(access("result.txt", F_OK), 0);
    out.Reset();  // would fail with 2 itself: the first result stays

    EXPECT_EQ(pc::IOResult(), 2);
    // The result has been taken, so this Rewrite opens the file that the earlier one did not.
    out.Rewrite();
    out.Write("kept ");
    pc::SetIoError(pc::rte::InvalidNumber);  // a failed console read, say
    out.WriteLn("dropped");
    out.Close();  // does nothing either
    EXPECT_EQ(pc::IOResult(), pc::rte::InvalidNumber);
    // The earlier Close was skipped and the file is still open, so this one succeeds instead of
    // giving 103.
    out.Close();
    EXPECT_EQ(Contents("result.txt"), "kept ");
    EXPECT_EQ(pc::IOResult(), 0);
}

TEST_F(Files, AFullDiskIsAWriteError) {
    // The line is 23 characters and does not fit in 10 bytes. The result is taken only after the
    // line end, so the test does not fix which of the two calls reports the failure.
    const rasterlab::FileSizeLimit disk(10);
    pc::TextFile f;
    f.Assign("D:\\lab\\bin\\full.txt");
    f.Rewrite();
    EXPECT_EQ(pc::IOResult(), 0);
    f.Write("a line that cannot land");
    f.WriteLn();
    EXPECT_EQ(pc::IOResult(), pc::rte::DiskWrite);
}

TEST_F(Files, AReadFailureIsReadError100) {
    // Reading this process's memory from address 0 fails with an input/output error.
    ASSERT_EQ(symlink("/proc/self/mem", "data.txt"), 0);
    pc::TextFile f;
    f.Assign("data.txt");
    f.Reset();
    ASSERT_EQ(pc::IOResult(), 0);
    // The old text shows that a failed read empties the line rather than leaving it as it was.
    std::string line = "stale";
    f.ReadLn(line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(pc::IOResult(), pc::rte::DiskRead);
    // The result was taken just before, yet Eof raises the error again and still answers true, so
    // a loop over the lines ends.
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(pc::IOResult(), pc::rte::DiskRead);
}

TEST_F(Files, AFullDiskIsAWriteErrorAtCloseToo) {
    const rasterlab::FileSizeLimit disk(5);
    pc::TextFile f;
    f.Assign("full.txt");
    f.Rewrite();
    // These 15 characters exceed the 5 allowed, but without a line end the failure may show only
    // when Close writes them out.
    f.Write("no line end yet");
    f.Close();
    EXPECT_EQ(pc::IOResult(), pc::rte::DiskWrite);
}

TEST_F(Files, ATableTakesItsNameOnlyWhenClosed) {
    Make("result.txt", "old table\r\n");
    pc::TextFile f;
    f.Assign("D:\\lab\\bin\\result.txt");
    f.Rewrite();
    f.WriteLn("new line");
    EXPECT_EQ(Contents("result.txt"), "old table\r\n") << "the old table stays whole until the new one is";
    f.Close();
    EXPECT_EQ(Contents("result.txt"), "new line\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"result.txt"});
    EXPECT_EQ(pc::IOResult(), 0);
}

// Each writer fills a file of its own, so the rows never mix although the calls alternate. The
// name goes to a whole table at each Close: first to a's rows, then to b's, though both were
// opened before either was closed.
TEST_F(Files, TwoWritersOfOneNameLeaveTheWholeTableClosedLast) {
    pc::TextFile a, b;
    a.Assign("result.txt");
    b.Assign("result.txt");
    a.Rewrite();
    b.Rewrite();
    a.WriteLn("a1");
    b.WriteLn("b1");
    a.WriteLn("a2");
    a.Close();
    EXPECT_EQ(Contents("result.txt"), "a1\r\na2\r\n");
    b.WriteLn("b2");
    b.Close();
    EXPECT_EQ(Contents("result.txt"), "b1\r\nb2\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"result.txt"});
    EXPECT_EQ(pc::IOResult(), 0);
}

// Runs through a whole table and leaves its result for the caller to take. If Rewrite fails, the
// calls after it do nothing, so the first error is the one reported.
void WriteTable(const char* name) {
    pc::TextFile f;
    f.Assign(name);
    f.Rewrite();
    f.WriteLn("row");
    f.Close();
}

TEST_F(Files, ANewTableHasThePermissionsOfAPlainNewFileAndAnOldOneKeepsItsOwn) {
    // The mask can be read only by setting it. It belongs to the whole process, so the old value
    // is kept here and put back at the end.
    const mode_t previous = umask(0);
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}}) {
        umask(mask);
        WriteTable("new.txt");
        // For the mask 027 this is 0666 & ~027 = 0640.
        EXPECT_EQ(Permissions("new.txt"), 0666 & ~mask) << "umask " << std::oct << mask;
        ASSERT_EQ(unlink("new.txt"), 0);
    }
    umask(022);
    Make("old.txt", "old");
    // Under the mask 022 a new file would get 0644, so finding 0640 afterwards shows that the mode
    // came from the old table.
    ASSERT_EQ(chmod("old.txt", 0640), 0);
    WriteTable("old.txt");
    EXPECT_EQ(Permissions("old.txt"), 0640u);
    umask(previous);
    EXPECT_EQ(pc::IOResult(), 0);
}

// The user nobody, who owns no file of the test's but may write in a folder given to it.
constexpr uid_t Nobody = 65534;

// The input/output result of writing the table as a user who is not the superuser (who may
// write any file): this process's own user, else nobody in a child process, the folder given
// to it. Negative when the child could not become nobody or did not end.
int ResultOfWritingAsAUser(const char* name) {
    if (geteuid() != 0) {
        WriteTable(name);
        return pc::IOResult();
    }
    if (chown(".", Nobody, Nobody) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // The groups must go before the user, since a process that has given up the superuser may
        // no longer change them. The 255 tells the parent that a step failed.
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(255);
        WriteTable(name);
        // _exit ends the child at once, so it does not return into the test and run the rest of it
        // a second time.
        _exit(pc::IOResult());
    }
    rasterlab::ChildProcess child(pid);
    const int code = child.EndWithin(std::chrono::seconds(10)).value_or(-1);
    return code == 255 ? -1 : code;
}

TEST_F(Files, ATableThatMayNotBeWrittenIsNotReplaced) {
    Make("result.txt", "kept");
    // Only the file is closed to writing. Its folder still lets the user make and rename files, so
    // a replacement by renaming would have worked, and the refusal must come from the file's own
    // mode.
    ASSERT_EQ(chmod("result.txt", 0444), 0);
    EXPECT_EQ(ResultOfWritingAsAUser("result.txt"), pc::rte::AccessDenied);
    EXPECT_EQ(Contents("result.txt"), "kept");
    EXPECT_EQ(Entries(), std::set<std::string>{"result.txt"});
}

TEST_F(Files, ALinkIsWrittenThroughAndStaysALink) {
    Make("real.txt", "old");
    ASSERT_EQ(symlink("real.txt", "result.txt"), 0);
    // Renaming a new table onto the link's own name would turn the link into a plain file, so the
    // table must go to the file behind it.
    WriteTable("result.txt");
    EXPECT_EQ(pc::IOResult(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink("result.txt"));
    EXPECT_EQ(Contents("real.txt"), "row\r\n");
    EXPECT_EQ(Entries(), (std::set<std::string>{"real.txt", "result.txt"}));
}

// A table through a link replaces the file the link leads to, whole, at Close, as a table under
// its own name does; the link stays and nothing is left beside either.
TEST_F(Files, ALinkedTableReplacesItsFileWholeAtClose) {
    // The link and its file are in different folders, so the test lists both: a temporary could be
    // left beside either.
    ASSERT_EQ(mkdir("tables", 0755), 0);
    Make("tables/real.txt", "old\r\n");
    ASSERT_EQ(chmod("tables/real.txt", 0640), 0);
    ASSERT_EQ(symlink("tables/real.txt", "result.txt"), 0);
    pc::TextFile f;
    f.Assign("result.txt");
    f.Rewrite();
    f.WriteLn("new");
    EXPECT_EQ(Contents("tables/real.txt"), "old\r\n") << "the old table stays whole until the new one is";
    f.Close();
    EXPECT_EQ(pc::IOResult(), 0);
    EXPECT_EQ(Contents("tables/real.txt"), "new\r\n");
    EXPECT_EQ(Permissions("tables/real.txt"), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink("result.txt"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"result.txt", "tables"}));
    std::set<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator("tables")) tables.insert(entry.path().filename());
    EXPECT_EQ(tables, std::set<std::string>{"real.txt"});
}

// Runs body in a child process that is ended after 5 seconds, so that an open that waits fails
// the test rather than hanging it. Returns the input/output result the body left, or -1 when
// the child was ended.
int ResultWithin5Seconds(void (*body)()) {
    // The child inherits the started machine with checking off, so a failure in body becomes its
    // exit status rather than a run-time error.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(pc::IOResult());
    }
    rasterlab::ChildProcess child(pid);
    return child.EndWithin(std::chrono::seconds(5)).value_or(-1);
}

// What is under the table's name, made afresh for each case: make returns -1 when it fails, else
// 0 or a descriptor to keep open while the table is written (a pipe's reader, a socket).
struct SpecialName {
    const char* what;
    int (*make)();
    int result;
};

// Binding puts the socket's name into the folder. The address starts as zeros and at most one byte
// less than its size is copied, so the path stays ended by a NUL. The caller must close the
// descriptor.
int MakeSocket(const char* path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

TEST_F(Files, ATableWhereNoPlainFileIsIsRefusedAtOnce) {
    // Where two calls are joined by |, both run, and the outcome is -1 if either fails, since -1
    // has every bit set. A link that leads nowhere or to itself is a missing path, while something
    // that exists but is no plain file is a denied access.
    const SpecialName cases[] = {
        {"a named pipe nobody reads", [] { return mkfifo("result.txt", 0644); }, pc::rte::AccessDenied},
        {"a named pipe being read",
         [] {
             EXPECT_EQ(mkfifo("result.txt", 0644), 0);
             return open("result.txt", O_RDONLY | O_NONBLOCK);
         },
         pc::rte::AccessDenied},
        {"a link to a named pipe", [] { return mkfifo("pipe", 0644) | symlink("pipe", "result.txt"); },
         pc::rte::AccessDenied},
        {"a link to a device", [] { return symlink("/dev/null", "result.txt"); }, pc::rte::AccessDenied},
        {"a socket", [] { return MakeSocket("result.txt"); }, pc::rte::AccessDenied},
        {"a link to a folder", [] { return mkdir("folder", 0755) | symlink("folder", "result.txt"); },
         pc::rte::AccessDenied},
        {"a link that leads nowhere", [] { return symlink("missing.txt", "result.txt"); }, pc::rte::PathNotFound},
        {"a link in a loop", [] { return symlink("result.txt", "result.txt"); }, pc::rte::PathNotFound},
    };
    for (const SpecialName& c : cases) {
        const int kept = c.make();
        ASSERT_GE(kept, 0) << c.what;
        const std::set<std::string> before = Entries();
        EXPECT_EQ(ResultWithin5Seconds([] { WriteTable("D:\\lab\\bin\\result.txt"); }), c.result) << c.what;
        EXPECT_EQ(Entries(), before) << c.what << ": nothing made, nothing left beside";
        if (kept > 0) {
            char got = 0;
            // Neither kind of descriptor waits here: the pipe without a writer gives 0, and the
            // unconnected socket gives -1. A positive count would mean that a byte of the table
            // got through.
            EXPECT_LE(read(kept, &got, 1), 0) << c.what << ": nothing reaches the reader";
            close(kept);
        }
        // The cases share one name, so the folder is emptied between them. A link is removed
        // itself and not followed, so the device it leads to stays.
        for (const std::string& name : Entries()) std::filesystem::remove_all(name);
    }
}

TEST_F(Files, ARemovedCurrentFolderIsAMissingPath) {
    ASSERT_EQ(mkdir("gone", 0755), 0);
    ASSERT_EQ(chdir("gone"), 0);
    // The process remains in the folder it has just removed, where no file can be made any more.
    ASSERT_EQ(rmdir("../gone"), 0);
    WriteTable("D:\\lab\\bin\\result.txt");
    EXPECT_EQ(pc::IOResult(), pc::rte::PathNotFound);
    // Entries reads the current folder, so the test goes back to an existing one before it looks.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_TRUE(Entries().empty());
}

// Writes rows until the disk is full; with checking on, the first failure ends the program.
void WriteRowsUntilFull(pc::TextFile& f) {
    f.Assign("result.txt");
    f.Rewrite();
    // A row is 23 characters and CR LF, 25 bytes, so a limit of 200 holds eight rows while a
    // hundred need 2500. The loop stops at the first pending error and ends in any case after 100
    // rows.
    for (int row = 0; row < 100 && !pc::IoErrorPending(); ++row) f.WriteLn("a row of the step table");
}

TEST_F(Files, ATableWhoseWritingFailsLeavesNoPartOfItBehind) {
    const rasterlab::FileSizeLimit disk(200);
    {
        pc::TextFile f;
        WriteRowsUntilFull(f);
        EXPECT_EQ(pc::IOResult(), pc::rte::DiskWrite);
        // Taking the result clears it, but the file itself remembers that its writing failed, so
        // Close reports the error again instead of giving the name to part of a table.
        f.Close();
        EXPECT_EQ(pc::IOResult(), pc::rte::DiskWrite) << "what could not be written is not given the name";
    }
    EXPECT_TRUE(Entries().empty());

    // The old table is 15 bytes and fits under the limit, which still holds for the second round.
    Make("result.txt", "the old table\r\n");
    {
        pc::TextFile f;
        WriteRowsUntilFull(f);
        EXPECT_EQ(pc::IOResult(), pc::rte::DiskWrite);
    }  // the destructor drops it too
    EXPECT_EQ(Contents("result.txt"), "the old table\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"result.txt"});
}

TEST_F(Files, ADataFileThatIsNoPlainFileIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);  // nobody writes it
    ASSERT_EQ(symlink("/dev/zero", "zero.txt"), 0);
    ASSERT_EQ(symlink("/dev/null", "null.txt"), 0);
    ASSERT_EQ(mkdir("folder.txt", 0755), 0);
    for (const char* name : {"pipe.txt", "zero.txt", "null.txt", "folder.txt"}) {
        // The open runs on another thread because opening a pipe without a writer can wait
        // forever. The main thread can then give up after 10 seconds and report it.
        std::future<int> opened = std::async(std::launch::async, [name] {
            pc::TextFile f;
            f.Assign(name);
            f.Reset();
            return int(pc::IOResult());
        });
        if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << name << ": the open waits for a writer";
            // A writer that opens the pipe releases a reader waiting for one. This must come
            // before get below, which waits for the thread without a limit.
            close(open("pipe.txt", O_WRONLY | O_NONBLOCK));  // lets it go, so the test ends
        }
        EXPECT_EQ(opened.get(), pc::rte::AccessDenied) << name;
    }
}

// With checking on, a failure ends the program with the run-time error report.
int RunChecked(void (*body)(), std::string& transcript) {
    std::ostringstream out, notices;
    pc::StartMachine(pc::MakeHeadless({"", "", &out, &notices}));
    pc::SetIoChecking(true);
    const int code = pc::RunBody(body);
    transcript = out.str();
    return code;
}

TEST_F(Files, WithCheckingOnAFailureEndsTheProgram) {
    struct Case {
        void (*body)();
        int code;
    };
    const Case cases[] = {
        {[] {
             pc::TextFile f;
             f.Assign("data.txt");
             f.Reset();
         },
         2},
        {[] {  // a full disk
             // The limit is declared before f and so is destroyed after it: whatever f writes
             // while closing still meets the full disk.
             const rasterlab::FileSizeLimit disk(0);
             pc::TextFile f;
             f.Assign("full.txt");
             f.Rewrite();
             f.WriteLn("x");
         },
         101},
        {[] {
             pc::TextFile f;
             f.Reset();
         },
         102},
        {[] {  // an error left pending with checking off is raised by the next operation
             pc::SetIoChecking(false);
             pc::TextFile f;
             f.Assign("data.txt");
             f.Reset();
             // Turning checking on raises nothing by itself. The pending 2 ends the program in the
             // operations that follow, before result.txt is made, which the access check after the
             // loop confirms.
             pc::SetIoChecking(true);
             f.Assign("result.txt");
             f.Rewrite();
         },
         2},
    };
    for (const Case& c : cases) {
        std::string transcript;
        EXPECT_EQ(RunChecked(c.body, transcript), c.code);
        EXPECT_NE(transcript.find("Runtime error " + std::to_string(c.code)), std::string::npos) << transcript;
    }
    EXPECT_NE(access("result.txt", F_OK), 0);
    std::string transcript;
    EXPECT_EQ(RunChecked(
                  [] {
                      pc::TextFile f;
                      f.Assign("result.txt");
                      f.Rewrite();
                      f.WriteLn("ok");
                      f.Close();
                  },
                  transcript),
              0);
    EXPECT_EQ(Contents("result.txt"), "ok\r\n");
}

TEST_F(Files, ATableLeftOpenByAFailedWriteIsDroppedWhenTheProgramEnds) {
    // The limit is set outside the body, so it still holds while the program ends and the open
    // table is dropped.
    const rasterlab::FileSizeLimit disk(200);
    std::string transcript;
    EXPECT_EQ(RunChecked(
                  [] {
                      pc::TextFile f;
                      // With checking on, the failing WriteLn ends the program inside this call,
                      // so no Close is reached.
                      WriteRowsUntilFull(f);
                  },
                  transcript),
              pc::rte::DiskWrite);
    EXPECT_NE(transcript.find("Runtime error 101"), std::string::npos) << transcript;
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
