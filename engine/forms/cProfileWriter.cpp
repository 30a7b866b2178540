/*
 * Queues whole-file writes and carries them out one at a time on a worker thread. Write fills the
 * queue and wakes RunWrites, which takes a job out, notes its path in m_writing and saves it with
 * m_lock released. Waiters sleep on m_done until neither the queue nor m_writing holds what they
 * asked for.
 */
#include "engine/forms/cProfileWriter.h"

#include <algorithm>

#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cThread.h"

class cProfileWriter::cWriterThread : public cThread {
public:
    explicit cWriterThread(cProfileWriter& writer) : m_writer(writer) {}
    // Joins here rather than in the base, since Run uses m_writer, which belongs to this derived
    // part.
    ~cWriterThread() override { StopAndJoin(); }
    void Run() override { m_writer.RunWrites(); }

private:
    cProfileWriter& m_writer;
};

cProfileWriter::cProfileWriter() = default;

cProfileWriter::~cProfileWriter()
{
    FinishAll();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Comes after m_stopping is set and signalled: with an empty queue RunWrites would otherwise
    // sleep on and never return.
    m_thread.reset();
    // Nothing is handed over any more; whatever came meanwhile is written here.
    for (Job& job : m_queue)
        WriteJob(job);
}

void cProfileWriter::Write(const std::string& path, std::vector<uint8_t> bytes)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto waiting = std::find_if(m_queue.begin(), m_queue.end(), [&](const Job& job) { return job.path == path; });
        // A replaced job keeps its place: with A, B queued, a new A leaves A, B with A's newer
        // bytes. A file already being written has left the queue, so its newer bytes are appended.
        if (waiting != m_queue.end())
            waiting->bytes = std::move(bytes);
        else
            m_queue.push_back(Job{path, std::move(bytes)});
        if (!m_thread) {
            m_thread = std::make_unique<cWriterThread>(*this);
            m_thread->Resume();
        }
    }
    m_wake.notify_all();
}

// Takes no lock: the caller must hold m_lock. Null asks about every file.
bool cProfileWriter::IsPending(const std::string* path) const
{
    if (!path)
        return !m_queue.empty() || !m_writing.empty();
    return m_writing == *path ||
           std::any_of(m_queue.begin(), m_queue.end(), [&](const Job& job) { return job.path == *path; });
}

void cProfileWriter::WaitUntilDone(const std::string* path)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (!IsPending(path))
        return;
    ++m_waiting;
    m_done.wait(hold, [&] { return !IsPending(path); });
    --m_waiting;
}

void cProfileWriter::Finish(const std::string& path)
{
    WaitUntilDone(&path);
}

void cProfileWriter::FinishAll()
{
    WaitUntilDone(nullptr);
}

void cProfileWriter::FinishPending(const std::string& path)
{
    if (HasInstance())
        GetInstance()->Finish(path);
}

void cProfileWriter::FinishPending()
{
    if (HasInstance())
        GetInstance()->FinishAll();
}

void cProfileWriter::SetWriteGate(std::function<void()> gate)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_gate = std::move(gate);
}

int cProfileWriter::GetWaitingCount()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_waiting;
}

void cProfileWriter::WriteJob(const Job& job)
{
    // A failed write is not retried, and callers waiting for it are released all the same.
    if (!SaveFileAtomically(job.path, job.bytes.data(), uint32_t(job.bytes.size())))
        LOG_ERROR("Profile file %s not written; the old file is kept", job.path.c_str());
}

void cProfileWriter::RunWrites()
{
    for (;;) {
        Job job;
        std::function<void()> gate;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            // Set under the same lock as the pop, so IsPending never misses a file between queue
            // and disk.
            m_writing = job.path;
            gate = m_gate;
        }
        // Runs without m_lock, so a gate that blocks does not block Write.
        if (gate)
            gate();
        WriteJob(job);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_writing.clear();
        }
        m_done.notify_all();
    }
}
