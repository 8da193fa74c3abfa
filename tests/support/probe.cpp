/*
 * Hands work to a test program running in the virtual PC through its named variables. A request
 * pokes the operation and registers, queues a trigger key and resumes the machine until its next
 * stop; results are then read back from the res_ variables.
 */
#include "probe.h"

#include "test_programs.h"

namespace dayview_test {

Probe::Probe(testbed::Config config, std::string_view tail)
    : machine(load_test_program("probe", tail, std::move(config))) {
    machine.run();
}

testbed::RunResult Probe::request(Op op, Registers in, std::string_view input) {
    machine.poke8("op", uint8_t(op));
    machine.poke16("req_ax", in.ax);
    machine.poke16("req_bx", in.bx);
    machine.poke16("req_cx", in.cx);
    machine.poke16("req_dx", in.dx);
    machine.poke16("req_es", in.es);
    machine.key(0);  // the trigger, read before the input meant for the request
    machine.type(input);
    return machine.run();
}

// The vector goes in before request(), because request() runs the machine at once.
testbed::RunResult Probe::call(uint8_t vector, Registers in, std::string_view input) {
    machine.poke8("vector", vector);
    return request(Op::call, in, input);
}

Probe::Answer Probe::answer() const {
    return {machine.peek16("res_ax"),
            machine.peek16("res_bx"),
            machine.peek16("res_cx"),
            machine.peek16("res_dx"),
            machine.peek16("res_es"),
            machine.peek16("res_flags")};
}

uint16_t Probe::buffer() const { return machine.symbol("buf"); }

// No terminator is added, so a file name must carry its own NUL.
void Probe::put(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        machine.poke8(testbed::psp_segment, uint16_t(buffer() + i), uint8_t(bytes[i]));
}

}  // namespace dayview_test
