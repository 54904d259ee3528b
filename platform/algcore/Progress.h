// Progress reports and cancel requests between an algorithm and whoever runs it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual int32_t DiscreteMeasure(const std::string& name) = 0;
    virtual double ScaleMeasure(const std::string& name) = 0;
};

class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual uint32_t OnProgress(ProgressReport& report) = 0;
};

class MCQueryCancel {
public:
    virtual ~MCQueryCancel() = default;
    virtual bool IsCancelRequested() = 0;
    // A flag that always holds the answer IsCancelRequested would give, for a poller that asks
    // before every record and should not pay a call for it; null when there is none.
    virtual const std::atomic<bool>* RequestFlag() const { return nullptr; }
};
