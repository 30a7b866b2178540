#pragma once
// Makes every write into a regular file fail while it lives, as on a full
// disk: the write gives ENOSPC ("No space left on device"). Files can still
// be made, read and renamed, and output to pipes and terminals goes on.
// Binds every thread, and the superuser too, unlike file permissions.
//
// The program writes its files through write(2); a test program that uses
// this takes the test kit's write (failing_writes.cpp) in place of the C
// library's, which passes everything on while no FailingWrites lives.

namespace kit {

class FailingWrites {
public:
    FailingWrites();
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

}
