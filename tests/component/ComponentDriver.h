// Drives one component through the exported entry points and reads back what it published.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "cfapi/cf_api.h"

struct HostMessage {
    int32_t type;
    int32_t code;
    std::vector<std::string> args;
    bool operator==(const HostMessage&) const = default;
};

class ComponentDriver {
public:
    // Creates the component through cf_create_component.
    explicit ComponentDriver(FakeHost& host);
    // Takes a component made by the test (allocated with new; destroyed through the export).
    ComponentDriver(FakeHost& host, CFComponent component);
    ~ComponentDriver();
    ComponentDriver(const ComponentDriver&) = delete;
    ComponentDriver& operator=(const ComponentDriver&) = delete;

    CFComponent handle() const { return component_; }
    uint32_t configure();
    uint32_t begin();
    uint32_t end();
    // The execution requirements; empty when the component has none (result in `result`).
    std::string requirements(uint32_t* result = nullptr);
    std::string plan(uint32_t* result = nullptr);
    std::vector<HostMessage> messages();

    int32_t status = 0;

private:
    FakeHost& host_;
    CFComponent component_ = nullptr;
};
