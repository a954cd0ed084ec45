#pragma once
// Standard output for the command line's jobs: written with write(2), every failure reported
// (a closed descriptor, a full disk, a pipe whose reader has gone).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/reports/report_output.h"

namespace bsk {

// Makes sure descriptors 0, 1 and 2 are open before anything else is opened, so that no file
// the program opens takes their place: a closed one is held by /dev/null. Output to a standard
// output that was closed still fails, with EBADF. Call once at the start.
void holdStandardDescriptors();

// Writes bytes to standard output as they are (Utf8Sink in front for UTF-8). Failures throw
// ReportOutputError("standard output: reason").
class StandardOutputSink : public ReportSink {
  public:
    void write(std::string_view bytes) override;
    void close() override {}
};

// A sink that converts code page 437 to UTF-8 on its way to another sink: a report's own line
// ends and form feeds kept, every other control byte as its glyph (CR, LF and form feed kept
// too in bytes written without the report's marks).
class Utf8Sink : public ReportSink {
  public:
    explicit Utf8Sink(std::unique_ptr<ReportSink> target) : target_(std::move(target)) {}
    void write(std::string_view bytes) override;
    void close() override { target_->close(); }
    bool convertsToUtf8() const override { return true; }
    void writeReport(std::string_view bytes, std::span<const std::uint32_t> ownControls) override;

  private:
    std::unique_ptr<ReportSink> target_;
    std::string converted_;
};

// Writes text to standard error and flushes it (a failure there has nowhere to be told).
void writeStandardError(const std::string& text);

// True when standard output is a terminal.
bool standardOutputIsTerminal();

}  // namespace bsk
