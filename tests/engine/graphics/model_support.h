#pragma once
// Helpers of the model tests: a byte writer for hand-assembled files, a
// folder of the test's own, the log's lines caught, the graphics device on
// the CPU-only layer with the graphics kinds registered, and resources made
// from files of the test's folder.

#include "support/alloc_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cLog.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/GpuDevice.h"

namespace modeltest {

// The largest single allocation through operator new since the last reset
// (the kit's allocation probe; off in sanitizer builds, which bring their own
// allocator).
inline bool AllocationProbeActive() { return alloc_probe::Active(); }
inline void ResetLargestAllocation() { alloc_probe::Reset(); }
inline size_t LargestAllocation() { return alloc_probe::Largest(); }

// Little-endian fields appended one after the other.
class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        m_data.push_back(char(v));
        return *this;
    }
    Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    Bytes& F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Bytes& Str(const std::string& s)
    {
        U32(uint32_t(s.size()));
        m_data += s;
        return *this;
    }
    Bytes& Raw(const std::string& s)
    {
        m_data += s;
        return *this;
    }
    size_t Size() const { return m_data.size(); }
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

// A folder of the test's own, removed at the end.
class Folder {
public:
    Folder()
    {
        static std::atomic<int> counter{0};
        m_path = (std::filesystem::temp_directory_path() /
                  ("rqx_model_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++)))
                     .string();
        std::filesystem::create_directories(m_path);
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = m_path + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The log's lines while it lives.
class LogLines {
public:
    LogLines()
    {
        cLog::GetInstance()->SetDebugOutput([this](const std::string& text) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lines.push_back(text);
        });
    }
    ~LogLines()
    {
        if (cLog::HasInstance())
            cLog::GetInstance()->SetDebugOutput(nullptr);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The lines holding the part.
    int Count(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(part) != std::string::npos;
        return n;
    }
    std::string All()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::string all;
        for (const std::string& line : m_lines)
            all += line;
        return all;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// The graphics device on the CPU-only layer (1024 x 768, windowed) with the
// graphics kinds registered; a root of the test's folder mounted on demand;
// every singleton goes at the end of the test.
class NullGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gpu::AdapterConfig config;
        config.desktop = platform::gpu::DisplayMode{1920, 1200, 60, platform::gpu::Format::X8R8G8B8};
        cGraphics* g = cGraphics::GetInstance();
        g->SetAdapter(platform::gpu::CreateAdapter("null", config));
        VideoSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.window = true;
        ASSERT_TRUE(g->Create(settings));
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    }
    void TearDown() override { DeleteAllSingletons(); }

    platform::gpu::Device& Device() { return *cGraphics::GetDevice(); }

    // Mounts the test's folder (once): its files become resources.
    void Mount() { cResourceManager::GetInstance()->Mount(m_folder.Path()); }

    Folder m_folder;
};

}
