// Progress reports and cancel requests between an algorithm and whoever runs it.
#pragma once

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
};
