#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tbres::cli {

// Where the results go: a file, or standard output.
//
// A file that exists is refused unless the caller allows replacing it, so a
// long run never overwrites earlier results by accident. A file is held
// under an exclusive lock (flock) from its opening to the end of the
// process, and a file that another run holds is refused before anything in
// it changes: two runs never write one file. The lock is the kernel's, so a
// run that is killed leaves none behind.
//
// A path that exists but is no regular file or directory (/dev/null, a
// terminal, a named pipe) is written without --force: it holds no results
// to lose. A file that the run created is removed again when the run fails
// before keep() (before its first row): a refused or failed run leaves no
// file of a header alone behind.
//
// Each piece of text is handed to the system in one write; when a write
// fails part way (a full disk, the file-size limit), a regular file,
// standard output included, is cut back to its length before it, so that it
// only ever holds whole rows. Failures throw OutputError with the path and
// the system's description of the error.
class OutputFile {
public:
    // Standard output.
    OutputFile();

    // A file of its own at `path`: created, or when `replace` an existing
    // one emptied once its lock is taken.
    OutputFile(const std::string& path, bool replace);

    // The file of an interrupted run at `path` (created empty when there is
    // none), locked and left as it is until continue_after(). Opened
    // without waiting: a pipe with no reader is refused, not waited for.
    struct Continue {};
    OutputFile(const std::string& path, Continue);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();

    // Keeps the first `keep` bytes of a continued file (what is after them
    // is cut off); text is written after them.
    void continue_after(std::int64_t keep);

    void write(std::string_view text);

    // What the file holds is the user's (a row is in it): it stays whatever
    // happens next.
    void keep() { kept_ = true; }

    // Closes a file, reporting a failure to store it.
    void close();

    // "results.csv", or "standard output".
    const std::string& name() const { return name_; }

    // Whether it is a regular file (not a pipe or a device).
    bool is_regular() const { return regular_; }

private:
    // Opens name_ and takes its lock; false when O_EXCL finds a file there.
    bool open_locked(int flags);
    [[noreturn]] void fail(int error_number) const;

    // Opens the file at name_ for writing, created when there is none
    // (created_ then); an existing one only when `existing` allows it.
    enum class Existing { refused, kept, emptied };
    void open_path(int flags, Existing existing);

    int fd_ = 1;
    bool owned_ = false;
    bool created_ = false;      // this run made the file
    bool kept_ = false;         // see keep()
    int unwinding_at_open_ = 0; // exceptions in flight when it was opened
    bool regular_ = false;  // a regular file, which a failed write is cut back in
    bool append_ = false;   // opened to append (standard output redirected with >>)
    std::string name_;
};

}  // namespace tbres::cli
