// Writing an output file again that an earlier run may have left.
//
// An old file is written over in place and cut to the new length when the
// new content is complete, instead of being truncated when it is opened:
// ext4 flushes a file at close that was truncated to nothing (its guard for
// programs that replace files without syncing), and the old file's cached
// pages are written into rather than freed and taken again. As with
// truncation the file keeps its name, inode, links and permissions, and a
// file that cannot be finished is removed by its writer.
#pragma once

namespace mc6800 {

// Opens (or creates) a file for writing from its start; -1 on failure.
int OpenForRewrite(const char* path);

// Cuts a file opened so at the current offset, leaving nothing of the old
// content; a descriptor that is no regular file is left alone. False when
// that fails.
bool FinishRewrite(int fd);

}  // namespace mc6800
