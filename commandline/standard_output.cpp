/*
 * Carries the jobs' output to descriptor 1 and turns failed writes into ReportOutputError.
 * Utf8Sink converts and passes on to the sink it owns, while holdStandardDescriptors must run
 * before other files are opened.
 */
#include "commandline/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "base/write_all.h"

namespace bsk {

namespace {

// Remembers that descriptor 1 is only held by /dev/null, where writes would succeed and the output
// would vanish unnoticed.
bool standardOutputClosed = false;

void writeToStandardOutput(std::string_view bytes) {
    if (standardOutputClosed) {
        throw ReportOutputError(std::string("standard output: ") + std::strerror(EBADF));
    }
    if (const int error = writeAll(STDOUT_FILENO, bytes); error != 0) {
        throw ReportOutputError(std::string("standard output: ") + std::strerror(error));
    }
}

}  // namespace

void holdStandardDescriptors() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, so going through 0, 1 and 2 in order usually
        // lands on the right one; dup2 covers the other case.
        const int held = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
        if (descriptor == STDOUT_FILENO) standardOutputClosed = true;
    }
}

void StandardOutputSink::write(std::string_view bytes) {
    writeToStandardOutput(bytes);
}

void Utf8Sink::write(std::string_view bytes) {
    // The buffer is reused from write to write, so it is emptied first or earlier text would be
    // sent again.
    converted_.clear();
    cp437::appendUtf8(converted_, bytes, cp437::LineControls::Kept);
    target_->write(converted_);
}

void Utf8Sink::writeReport(std::string_view bytes, std::span<const std::uint32_t> ownControls) {
    converted_.clear();
    cp437::appendUtf8Keeping(converted_, bytes, ownControls);
    target_->write(converted_);
}

void writeStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool standardOutputIsTerminal() {
    return !standardOutputClosed && ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace bsk
