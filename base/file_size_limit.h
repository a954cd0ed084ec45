#pragma once
// A write past the process's file size limit (ulimit -f) would end the program with SIGXFSZ,
// leaving the terminal unrestored. With the signal ignored the write fails with EFBIG instead:
// the data file reports "No Room On Volume" and a report destination a failed write.

namespace bsk {

void ignoreFileSizeLimitSignal();

}  // namespace bsk
