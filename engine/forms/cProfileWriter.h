#pragma once
// Writes profile files (and the configuration file when a setting changes)
// on a thread of its own, so that the game's frames never wait for the disk.
// The caller builds the bytes (on the main thread); the writer only puts
// them into the file, atomically (a temporary file flushed and renamed over
// the old one), so a crash at any instant leaves the old or the new file.
//
// Per file the writes land in the order they were handed over; a write that
// has not started yet is replaced by a newer one of the same file (only the
// latest bytes matter). Whoever reads, deletes, renames or writes a profile
// file directly finishes the file's pending write first (Finish); the exit
// pass (the destructor) finishes every one.
//
// The thread starts with the first write. Handing over, Finish and FinishAll
// may be called from any thread; the writer never takes another lock while it
// holds its own.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"

class cProfileWriter : public Singletone<cProfileWriter> {
public:
    cProfileWriter();
    // Finishes every pending write, then ends the thread.
    ~cProfileWriter() override;

    // Hands the bytes for the file at path over to the thread.
    void Write(const std::string& path, std::vector<uint8_t> bytes);
    // Returns once no write of path is waiting or running.
    void Finish(const std::string& path);
    // Returns once no write is waiting or running.
    void FinishAll();
    // Finish / FinishAll on the writer when there is one (never makes it).
    static void FinishPending(const std::string& path);
    static void FinishPending();

    // Tests: run on the writer's thread before each file write (holding a
    // write back), and the number of callers waiting in Finish / FinishAll.
    void SetWriteGate(std::function<void()> gate);
    int GetWaitingCount();

private:
    class cWriterThread;
    struct Job {
        std::string path;
        std::vector<uint8_t> bytes;
    };

    void RunWrites();
    static void WriteJob(const Job& job);
    bool IsPending(const std::string* path) const;
    void WaitUntilDone(const std::string* path);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job> m_queue;
    // The file being written now; empty while none is.
    std::string m_writing;
    bool m_stopping = false;
    int m_waiting = 0;
    std::function<void()> m_gate;
    std::unique_ptr<cWriterThread> m_thread;
};
