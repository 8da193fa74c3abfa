// Drives tests/testbed/probe.S: one request per run, so a test can call any
// service with chosen registers and read what came back.
#pragma once

#include "testbed/machine.h"

#include <cstdint>
#include <string_view>

namespace dayview_test {

class Probe {
public:
    struct Registers {
        uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = testbed::psp_segment;
    };
    struct Answer {
        uint16_t ax, bx, cx, dx, es, flags;
        bool carry() const { return flags & 1; }
    };
    enum class Op : uint8_t {
        call = 0,
        store = 1,
        hang = 2,
        port_in = 3,
        port_out = 4,
        deep_stack = 5,
        poll = 6,
        far_jump = 7
    };

    // Loads the probe and runs it to its first idle point.
    explicit Probe(testbed::Config config = {}, std::string_view tail = "");

    // int `vector` with the registers, `input` queued behind the trigger for
    // the request itself; the run goes until the next trigger (or any other
    // stop, which it returns).
    testbed::RunResult call(uint8_t vector, Registers in, std::string_view input = {});
    testbed::RunResult request(Op op, Registers in, std::string_view input = {});
    testbed::RunResult request(Op op) { return request(op, Registers{}); }
    Answer answer() const;
    uint16_t buffer() const;           // offset of a 256-byte buffer for names and data
    void put(std::string_view bytes);  // into that buffer

    testbed::Machine machine;
};

}  // namespace dayview_test
